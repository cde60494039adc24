/*
 * Pins the two strings a concrete config type builds: the thumb key for its kind, and the row text
 * from Id and Name.
 */
#include "game/meta/model/config_type_model.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

class EggTypeModel final : public ConfigTypeModel {
public:
    void Dispose() override {}
};

} // namespace

TEST(ConfigTypeModelTest, ItsThumbIsNamedAfterItsKindAndItsTextShowsTheRow) {
    const auto egg = Make<EggTypeModel>();
    egg->Id = "7";
    egg->Name = "Ember";
    EXPECT_EQ(egg->Thumb(), "THUMB_egg");
    EXPECT_EQ(egg->ToString(), "[ConfigTypeModel: Id=7, Name=Ember)]");
}
