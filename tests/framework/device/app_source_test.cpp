/*
 * Checks how a launch text becomes a URI, and how a link or a list of pairs is split into parts
 * and parameters. The cases centre on which characters separate and which belong to a value.
 */
#include "framework/device/appevents/app_source.h"

#include <gtest/gtest.h>

using Tessaro::AppEvents::AppSource;

namespace {

TEST(AppSourceTest, PayloadsBecomeAUriWithoutTheirRoutingKeys) {
    // In "flag&a=b=c&at=12:30" no origin is named, so the scheme is "others"; "flag" gets an empty
    // value and "a" keeps just "b". A text such as "profile=3" gives an empty URI.
    const std::pair<const char*, const char*> cases[] = {
        {"tq_origin=push_notification&title=T&text=X&event=gift", "push://localhost/??event=gift"},
        {"tq_origin=local_notification&alarmId=7&android.intent.extra.ALARM_COUNT=1", "local://localhost/"},
        {"tq_origin=widget", "widget://localhost/"},
        {"applink_data=D&target=shop", "facebook://localhost/??applink_data=D&target=shop"},
        {"flag&a=b=c&at=12:30", "others://localhost/??flag=&a=b&at=12:30"},
        {"profile=3", ""},
        {"", ""},
    };
    for (const auto& [text, uri] : cases) {
        const AppSource source{std::string(text)};
        EXPECT_EQ(source.ToString(), uri);
        EXPECT_EQ(source.IsCustomScheme(), !source.IsOpenFromIcon()) << text;
    }
    EXPECT_THROW(AppSource(std::string("tq_origin=pigeon")), Velder::KeyNotFoundException);
}

TEST(AppSourceTest, ALinkKeepsItsParts) {
    const AppSource source(std::string("zarn://me@load-external-user:80/a%20b?user=7&token=x%26y#top"));

    EXPECT_EQ(source.Scheme(), "zarn");
    EXPECT_EQ(source.Host(), "load-external-user");
    EXPECT_EQ(source.Path(), "/a b");
    // The query stays escaped while Parameters decodes: unescaping %26 before splitting would cut
    // the token after "x".
    EXPECT_EQ(source.Query(), "user=7&token=x%26y");
    EXPECT_EQ(source.Parameters().At("token"), "x&y");
    EXPECT_FALSE(source.IsCustomScheme());
}

TEST(AppSourceTest, AValueCannotAddOrCutParameters) {
    // Unescaped, this value would add a parameter "admin" at its "&" and lose "last" behind its
    // "#".
    const AppSource::Pairs pairs = {{"note", "a&admin=1#100%25 + more"}, {"last", "kept"}};

    EXPECT_EQ(AppSource(pairs).Parameters(), pairs);
}

} // namespace
