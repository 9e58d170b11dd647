#include "tests/support/web_test.h"

namespace {

using KeyDisplayPage = WebTest;
constexpr const char* kPath = "id=4&id=4";

TEST_F(KeyDisplayPage, ShowsTypesTablesDefaultsAndFunctionKeys) {
    WriteSetting({Section::Keys, 17}, "1 & 2");
    WriteSetting({Section::Keys, 593}, "a & b");
    WriteSetting({Section::Keys, 529}, "a & b");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["LineKeyTypeIds"], "0&1&2&3&4&5&");
    EXPECT_EQ(page["LineKeyTypeList"], "N/A&Line&Speed Dial&DTMF&Relay&Hang Up&");
    EXPECT_EQ(page["LineKeyTypeNum"], "6");
    EXPECT_EQ(page["SoftKeyTypeNum"], "6");
    EXPECT_EQ(page["FuncKeyTypeNum"], "12");
    EXPECT_EQ(page["LineKeyNum"], "3");
    EXPECT_EQ(page["SoftKeyNum"], "5");
    EXPECT_EQ(page["LineNum"], "2");
    EXPECT_EQ(page["LineKeyType"], "1&2&4&");
    // Each cell ends with &, so an & within a value has to leave as `B. The cells here are an
    // empty one, the "1 & 2" written above, and "1".
    EXPECT_EQ(page["LineKeyValue"], "&1 `B 2&1&");
    EXPECT_EQ(page["LineKeyLabel"], "&Concierge&Door&");
    EXPECT_EQ(page["SoftKeyType"], "6&7&2&4&8&");
    // Twelve types in one row: 1, 2, 4 as in LineKeyType, then 0, then 6, 7, 2, 4, 8 as in
    // SoftKeyType, then 9, 10, 11.
    EXPECT_EQ(page["KeyDefaultType"], "1&2&4&0&6&7&2&4&8&9&10&11&");
    // The same stored text leaves in two forms: here blanks become `D and & becomes `B, while
    // UpKeyValue below is given as it is.
    EXPECT_EQ(page["OKKeyValue"], "a`D`B`Db");
    EXPECT_EQ(page["UpKeyValue"], "a & b");
    EXPECT_EQ(page["RDKeyType"], "14");
    for (const char* unmapped : {"KeyAsSend", "IsParsePound", "LCDContrast", "WatchDog"}) {
        EXPECT_EQ(page[unmapped], "") << unmapped;
    }
}

TEST_F(KeyDisplayPage, CellsAreStoredByColumnAndRowAndOnlyInsideTheirTable) {
    EXPECT_EQ(browser
                  .Post(kPath, {{"cLineKeyValue", "200"},
                                {"cLineKeyLabel2", "Gate"},
                                {"cSoftKeyCode4", "*9"},
                                {"cLineKeyValue3", "outside"},
                                {"cSoftKeyType5", "outside"},
                                {"cLineKeyValue-1", "outside"}})
                  .Result(),
              "0");
    // A name without a number means row 0, and rows lie 16 apart. Labels start at 4, so
    // cLineKeyLabel2 belongs at 4 + 2 * 16 = 36.
    EXPECT_EQ(SavedSetting({Section::Keys, 1}), "200");
    EXPECT_EQ(SavedSetting({Section::Keys, 36}), "Gate");
    EXPECT_EQ(SavedSetting({Section::Keys, 324}), "*9");
    // Row 3 is one past the three line keys and would fall on 1 + 3 * 16 = 49. Such cells are
    // dropped without failing the post.
    EXPECT_EQ(ReadSetting({Section::Keys, 49}), "");
    EXPECT_EQ(ReadSetting({Section::Keys, 336}), "");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 30 0"));
}

TEST_F(KeyDisplayPage, AKeysValueIsDecodedTwice) {
    // The browser escapes it before the post escapes it again.
    browser.Post(kPath, {{"cLineKeyValue1", "1`B2"}, {"cSoftKeyValue", "3`D4"}, {"cLineKeyLabel1", "5`B6"}});
    EXPECT_EQ(SavedSetting({Section::Keys, 17}), "1&2");
    EXPECT_EQ(SavedSetting({Section::Keys, 257}), "3 4");
    // A label is decoded once less than a value, so the escape stays in it as plain text.
    EXPECT_EQ(SavedSetting({Section::Keys, 20}), "5`B6");
}

TEST_F(KeyDisplayPage, EachSectionIsSavedWhenTouched) {
    struct Case {
        std::vector<Pair> pairs;
        std::vector<std::string> broadcasts;
    };
    // The third case touches two sections and so expects two broadcasts, 30 before 26. Names that
    // map to no setting still answer 0 but announce nothing.
    const Case cases[] = {
        {{{"cFontSize", "2"}, {"cBacklightTime", "60"}}, {"all 0x1 26 0"}},
        {{{"cRDKeyLine", "1"}, {"cVoiceMessageKeyValue", "*97"}}, {"all 0x1 30 0"}},
        {{{"cKeypadLock", "1"}, {"cUpKeyType", "9"}}, {"all 0x1 30 0", "all 0x1 26 0"}},
        {{{"cNoSuchKey", "1"}, {"cKeyAsSend", "1"}}, {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(browser.Post(kPath, each.pairs).Result(), "0");
        EXPECT_EQ(bus.Take(), each.broadcasts);
    }
    EXPECT_EQ(SavedSetting({Section::Keys, 659}), "1");
    EXPECT_EQ(SavedSetting({Section::Keys, 690}), "*97");
    EXPECT_EQ(SavedSetting({Section::Device, 1536}), "2");
    EXPECT_EQ(browser.Get(kPath)["VoiceMessageKeyValue"], "*97");
}

}  // namespace
