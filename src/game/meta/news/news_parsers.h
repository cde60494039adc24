#pragma once

#include "game/meta/model/parsing/model_parser.h"
#include "game/meta/news/news_model.h"

/// A message of an unknown type is a link.
class NewsItemModelParser final : public ModelParser<NewsItemModel> {
public:
    Velder::Ref<NewsItemModel> Parse(const AttrRef& data) override;
};

/// Refills the inbox from the login's list of messages.
class NewsModelParser final : public ModelParser<NewsModel> {
public:
    explicit NewsModelParser(Velder::Ref<NewsModel> newsTypeModel) : _model(std::move(newsTypeModel)) {}

    Velder::Ref<NewsModel> Parse(const AttrRef& data) override;

private:
    Velder::Ref<NewsModel> _model;
};
