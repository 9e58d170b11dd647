/*
 * Exercises the paging page's table of ten rows, which is posted as numbered fields, stored under
 * one key per cell and shown as one string per column. Further checks cover the items beside the
 * table, which bring broadcasts of their own.
 */
#include "tests/support/web_test.h"

namespace {

using PagingMulticastPage = WebTest;
constexpr const char* kPath = "id=4&id=11";

TEST_F(PagingMulticastPage, RowsAreStoredAtTheirKeysAndShownAsColumns) {
    EXPECT_EQ(browser
                  .Post(kPath, {{"cListeningAddr3", "239.1.1.1:10000"},
                                {"cListeningLabel3", "Hall & stairs"},
                                {"cListeningLabel", "Row three again"},
                                {"cListeningAddr", "239.0.0.9:1"}})
                  .Result(),
              "0");
    // Rows are 16 keys apart: the address of row 3 is at 17 + 3 * 16 = 65 and its label at 64. The
    // fields without a number come last in the post and overwrite both.
    EXPECT_EQ(SavedSetting({Section::Paging, 65}), "239.0.0.9:1");
    EXPECT_EQ(SavedSetting({Section::Paging, 64}), "Row three again");
    EXPECT_EQ(SavedSetting({Section::Paging, 17}), "") << "a name without a number keeps the row";
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 19 0"));

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["IPAddrCnt"], "10");
    // Each of the ten cells ends in an ampersand, empty ones too: three before the address for
    // rows 0 to 2, seven from its own on.
    EXPECT_EQ(page["ListeningAddr"], "&&&239.0.0.9:1&&&&&&&");
    EXPECT_EQ(page["ListeningLabel"], "&&&Row three again&&&&&&&");
}

TEST_F(PagingMulticastPage, AnAmpersandKeepsTheColumnsInStep) {
    browser.Post(kPath, {{"cListeningAddr0", "239.1.1.1:1"}, {"cListeningLabel0", "Hall & stairs"}});
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["ListeningAddr"], "239.1.1.1:1&&&&&&&&&&");
    // An ampersand within a label is written as a backtick and B, or it would count as the end of
    // a cell.
    EXPECT_EQ(page["ListeningLabel"], "Hall `B stairs&&&&&&&&&&");
}

TEST_F(PagingMulticastPage, ARowOutsideTheTableStoresNothing) {
    EXPECT_EQ(browser.Post(kPath, {{"cListeningAddr10", "239.1.1.1:1"}, {"cListeningLabel-1", "x"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
    // Where rows 10 and -1 would land: the address at 17 + 10 * 16 = 177 and the label at 16 - 16
    // = 0.
    EXPECT_EQ(ReadSetting({Section::Paging, 177}), "");
    EXPECT_EQ(ReadSetting({Section::Paging, 0}), "");
}

TEST_F(PagingMulticastPage, PagingAndPortItemsGoThroughTheSaveRoad) {
    EXPECT_EQ(browser.Post(kPath, {{"cListeningAddr0", "239.1.1.2:2"}, {"cMaxRTPPort", "12100"}, {"cPagingBarge", "1"}})
                  .Result(),
              "0");
    EXPECT_EQ(SavedSetting({Section::Network, 80}), "12100");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 19 0", "all 0x1 17 0", "all 0x1 19 0"));

    WriteSetting({Section::Account1, 18}, "5070");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["AccountSipPort"], "5060&5060&5070&5060&");
    EXPECT_EQ(page["PagingBarge"], "1");
}

}  // namespace
