/*
 * Checks that opening a name a live NamedMutex already holds reports ERROR_ALREADY_EXISTS even
 * after release, and that the name is free again once all holders are destroyed.
 */
#include "NamedMutex.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedMutex, ExistsWhileTheFirstHolderLives) {
    {
        platform::NamedMutex first(L"vornakel_main.exe");
        EXPECT_EQ(first.LastError(), 0u);
        first.ReleaseMutex();  // giving up ownership keeps the name
        platform::NamedMutex second(L"vornakel_main.exe");
        EXPECT_EQ(second.LastError(), ERROR_ALREADY_EXISTS);
        platform::NamedMutex other(L"another/name");
        EXPECT_EQ(other.LastError(), 0u);
    }
    platform::NamedMutex after(L"vornakel_main.exe");
    EXPECT_EQ(after.LastError(), 0u);
}

}  // namespace
