/*
 * Binds "item" with TBoundEntry::Of before a case alters the tree, then calls FileSetAttr with
 * read-only and system set. The test checks the return code and the modes left on disk. When the
 * name now leads to a link, another file or nothing, the call returns ESTALE or ENOENT, and
 * neither the renamed original nor "target" gets a new mode or DOS attributes. Only a link that
 * was bound as a link passes the read-only mode on to "target".
 */
#include "TempTree.h"

#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/TBoundEntry.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

TEST(TBoundEntry, AttributesReachTheBoundEntryOnlyWhateverTookItsName)
{
    // Each case binds "item" (a file, or a link to "target" outside it),
    // lets Change act on the tree, then writes read-only and system.
    struct Case {
        const char* What;
        bool Folder;
        bool BoundLink;
        std::function<void(const TempTree&)> Change;
        // Expected return of FileSetAttr: 0 on success, otherwise an errno value.
        int32_t Result;
        mode_t ItemMode;   // 0: "item" is not there or not looked at
        mode_t TargetMode; // of "target", which only a bound link may change
    };
    const Case cases[] = {
        {"unchanged file", false, false, [](const TempTree&) {}, 0, 0444, 0644},
        {"unchanged folder", true, false, [](const TempTree&) {}, 0, 0555, 0644},
        {"file content rewritten", false, false, [](const TempTree& t) { t.File("item", "new text"); }, 0, 0444, 0644},
        {"replaced by a link", false, false,
         [](const TempTree& t) {
             ::rename(t.Raw("item").constData(), t.Raw("moved").constData());
             // The original is renamed to "moved" rather than removed, so that the loop can later
             // check that it kept its mode while a new entry took its name.
             t.Link(t.Raw("target"), "item");
         },
         ESTALE, 0, 0644},
        {"folder replaced by a link", true, false,
         [](const TempTree& t) {
             ::rename(t.Raw("item").constData(), t.Raw("moved").constData());
             t.Link(t.Raw("target"), "item");
         },
         ESTALE, 0, 0644},
        {"replaced by another file", false, false,
         [](const TempTree& t) {
             ::rename(t.Raw("item").constData(), t.Raw("moved").constData());
             t.File("item", "other");
         },
         ESTALE, 0644, 0644},
        {"removed", false, false, [](const TempTree& t) { ::unlink(t.Raw("item").constData()); }, ENOENT, 0, 0644},
        {"a link bound as such", false, true, [](const TempTree&) {}, 0, 0, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempTree t;
        t.File("target", "outside");
        if (c.BoundLink)
            t.Link(t.Raw("target"), "item");
        else if (c.Folder)
            t.Dir("item");
        else
            t.File("item", "inside");
        // Binding happens before Change runs, so the bound entry is the one created above,
        // whatever later takes its name.
        const TBoundEntry bound = TBoundEntry::Of(t.Path(u"item"_qs));
        EXPECT_EQ(bound.Link, c.BoundLink);
        c.Change(t);
        EXPECT_EQ(FileSetAttr(bound, faReadOnly | faSysFile), c.Result);
        // For a bound file or folder, read-only shows as cleared write bits: 0644 becomes 0444,
        // and a folder's 0755 becomes 0555.
        if (c.ItemMode != 0) {
            EXPECT_EQ(t.Mode("item"), c.ItemMode);
        }
        EXPECT_EQ(t.Mode("target"), c.TargetMode);
        if (!c.BoundLink) {
            EXPECT_EQ(t.DosAttrib("target"), QByteArray());
        }
        if (t.Exists("moved")) {
            // The renamed original still has its creation mode, which proves no attribute reached
            // it through the stale binding.
            EXPECT_EQ(t.Mode("moved"), c.Folder ? mode_t(0755) : mode_t(0644));
            EXPECT_EQ(t.DosAttrib("moved"), QByteArray());
        }
    }
}
