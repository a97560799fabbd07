/*
 * Checks two volume rules. volumeHolding picks, among the given mounts, the one with the longest
 * root that holds a path, and gives something that tests false when none does. isWritableVolume is
 * fed volumes that differ only in readiness, read-only state and the two room figures.
 */
#include <gtest/gtest.h>

#include "platform/volumes.h"

using namespace tresko;

TEST(Volumes, ThePathLiesOnTheDeepestMountThatHoldsIt) {
    const std::vector<Volume> volumes = {{"/", "root", false, true}, {"/media/usb", "USB", false, true},
                                         {"/media/usb2", "USB 2", false, true}};
    struct Case {
        QString path;
        QString volume;
    };
    // A mount holds a path up to a separator. /media/usb3 begins with the text /media/usb yet
    // falls to /, and a trailing slash, as in /media/usb/album/, still lands on /media/usb.
    for (const Case& c : std::vector<Case>{{"/home/ana/Pictures", "/"},
                                           {"/media/usb", "/media/usb"},
                                           {"/media/usb/album/", "/media/usb"},
                                           {"/media/usb2/x", "/media/usb2"},
                                           {"/media/usb3", "/"}}) {
        const auto found = volumeHolding(volumes, c.path);
        ASSERT_TRUE(found) << c.path.toStdString();
        EXPECT_EQ(found->rootPath, c.volume) << c.path.toStdString();
    }
    // With no / among the volumes, a path outside every mount finds nothing.
    EXPECT_FALSE(volumeHolding({{"/media/usb", "USB", false, true}}, "/home"));
}

TEST(Volumes, OnlyAReadyWritableVolumeWithRoomTakesFiles) {
    struct Case {
        const char* what;
        Volume volume;
        bool writable;
    };
    // The last two figures are room. -1 in both counts as unknown and does not bar writing. A zero
    // in the last figure bars it even with 1000 in the one before.
    const std::vector<Case> cases = {
        {"ready, with room", {"/m", "", false, true, false, 1000, 1000}, true},
        {"room unknown", {"/m", "", false, true, false, -1, -1}, true},
        {"not ready", {"/m", "", true, false, false, 1000, 1000}, false},
        {"read-only", {"/m", "", false, true, true, 1000, 1000}, false},
        {"full", {"/m", "", false, true, false, 0, 0}, false},
        {"nothing left to this user", {"/m", "", false, true, false, 1000, 0}, false},
        {"a written CD", {"/cd", "", true, true, true, 0, 0}, false},
    };
    // Each case's label goes with its failure, so a wrong answer names the case.
    for (const Case& c : cases) EXPECT_EQ(isWritableVolume(c.volume), c.writable) << c.what;
}
