// The seven screens' tables, checked before anything is drawn.
#include "forms/PictureLoader.h"
#include "readers/frmintro.h"
#include "readers/frmintro2.h"
#include "readers/frmintro3.h"
#include "readers/frmpreface.h"
#include "readers/frmtitre.h"
#include "shell/frmchoisir.h"
#include "shell/frmdepart.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace forms;

namespace {

// Each call builds fresh forms owned by the returned vector, so no test sees state left by
// another. The tests ask these forms only for their name and layout.
std::vector<std::unique_ptr<Form>> allScreens()
{
    std::vector<std::unique_ptr<Form>> screens;
    screens.push_back(std::make_unique<frmdepart>());
    screens.push_back(std::make_unique<frmchoisir>());
    screens.push_back(std::make_unique<frmtitre>());
    screens.push_back(std::make_unique<frmpreface>());
    screens.push_back(std::make_unique<frmintro>());
    screens.push_back(std::make_unique<frmintro2>());
    screens.push_back(std::make_unique<frmintro3>());
    return screens;
}

// Visits depth first, a parent before its children, in table order. The callable is handed down as
// an lvalue, so one object sees the whole tree and a lambda that collects by reference keeps
// adding to the same totals. An empty list ends the recursion.
template <class F>
void forEachControl(const std::vector<Control>& controls, F&& f)
{
    for (const Control& c : controls) {
        f(c);
        forEachControl(c.children, f);
    }
}

TEST(Layouts, NamesAreUniqueButForTheTilesAndTabIndicesRunWithoutAGap)
{
    for (const auto& screen : allScreens()) {
        SCOPED_TRACE(screen->name().toStdString());
        QSet<QString> names;
        QSet<int> arrayIndices;
        std::vector<int> tabIndices;
        forEachControl(screen->layout().controls, [&](const Control& c) {
            // An index of 0 or more marks an element of a control array, whose elements may share
            // a name, so here the index must be unique instead. One set serves the whole screen:
            // two arrays that both held index 0 would fail.
            if (c.index >= 0) {
                EXPECT_FALSE(arrayIndices.contains(c.index)) << c.name.toStdString();
                arrayIndices.insert(c.index);
            } else {
                EXPECT_FALSE(names.contains(c.name)) << c.name.toStdString();
                names.insert(c.name);
            }
            // The check works both ways: these three kinds need a tab index of 0 or more, and an
            // image or a shape that had one would fail too.
            const bool hasTab = c.kind == Kind::Label || c.kind == Kind::Frame || c.kind == Kind::CommandButton;
            EXPECT_EQ(c.tabIndex >= 0, hasTab) << c.name.toStdString();
            if (hasTab)
                tabIndices.push_back(c.tabIndex);
        });
        // Once sorted, indices without a gap or a duplicate equal their positions. With 0, 1, 1, 3
        // the loop fails at position 2, which holds 1.
        std::sort(tabIndices.begin(), tabIndices.end());
        for (std::size_t i = 0; i < tabIndices.size(); ++i)
            EXPECT_EQ(tabIndices[i], int(i));
    }
}

TEST(Layouts, EveryPictureIsBuiltInAndTheCountsAreThoseOfTheBook)
{
    std::map<Kind, int> kinds;
    int pictures = 0;
    QSet<QString> distinct;
    for (const auto& screen : allScreens()) {
        forEachControl(screen->layout().controls, [&](const Control& c) {
            ++kinds[c.kind];
            if (c.kind == Kind::Image) {
                ++pictures;
                // Several controls may carry the same picture; the set counts it once, which is
                // how 79 images come down to 43 pictures.
                distinct.insert(c.picture);
                EXPECT_FALSE(builtInPicture(c.picture).isEmpty()) << c.picture.toStdString();
            } else {
                EXPECT_TRUE(c.picture.isEmpty()) << c.name.toStdString();
            }
        });
    }
    EXPECT_EQ(kinds[Kind::Image], 79);
    EXPECT_EQ(kinds[Kind::Label], 14);
    EXPECT_EQ(kinds[Kind::CommandButton], 7);
    EXPECT_EQ(kinds[Kind::Frame], 2);
    EXPECT_EQ(kinds[Kind::Shape], 4);
    EXPECT_EQ(pictures, 79);
    EXPECT_EQ(distinct.size(), 43);
}

TEST(Layouts, ControlsLieInsideTheClientAreaButWhereTheBookPlacesThemBeyond)
{
    // The tiles of the welcome screen run past its edges, and the hidden key labels of the preface
    // and of the single pages reach past the right edge; all are clipped.
    const QSet<QString> beyond {QStringLiteral("frmdepart.Image1"), QStringLiteral("frmpreface.Label1"),
                                QStringLiteral("frmintro3.Label1")};
    for (const auto& screen : allScreens()) {
        const FormLayout& layout = screen->layout();
        for (const Control& c : layout.controls) {
            // The key leaves out the index, so one entry excuses every element of a control array.
            if (beyond.contains(layout.name + u'.' + c.name))
                continue;
            SCOPED_TRACE((layout.name + u'.' + c.name).toStdString());
            EXPECT_GE(c.box.left, 0);
            EXPECT_GE(c.box.top, 0);
            EXPECT_LE(c.box.left + c.box.width, layout.clientWidth);
            EXPECT_LE(c.box.top + c.box.height, layout.clientHeight);
            // A child's box is measured from its parent's corner, so its far edges are compared
            // with the parent's size and not with the client area.
            for (const Control& child : c.children) {
                EXPECT_LE(child.box.left + child.box.width, c.box.width) << child.name.toStdString();
                EXPECT_LE(child.box.top + child.box.height, c.box.height) << child.name.toStdString();
            }
        }
    }
}

// Every reader's tables agree with its layout, and each click moves at most one step.
TEST(ReaderTables, AgreeWithTheLayoutAndMoveOneStepAClick)
{
    std::vector<std::unique_ptr<readers::PageKeyReader>> readers;
    readers.push_back(std::make_unique<frmtitre>());
    readers.push_back(std::make_unique<frmpreface>());
    readers.push_back(std::make_unique<frmintro>());
    readers.push_back(std::make_unique<frmintro2>());
    readers.push_back(std::make_unique<frmintro3>());
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader->name().toStdString());
        const readers::ReaderTables& t = reader->tables();
        std::map<QString, Kind> kinds;
        forEachControl(reader->layout().controls, [&](const Control& c) { kinds[c.name] = c.kind; });

        // The count is asserted before the lookup because operator[] would insert a missing name
        // with a zero value and hide that the control is absent.
        ASSERT_EQ(kinds.count(QStringLiteral("Label1")), 1u);
        EXPECT_EQ(kinds[QStringLiteral("Label1")], Kind::Label);
        for (const char* button : {"imgnext", "imgback", "imghome", "imgexit"})
            EXPECT_EQ(kinds.count(QString::fromUtf8(button)), 1u) << button;

        QSet<QString> written;
        for (const QString& control : t.writeOrder) {
            EXPECT_FALSE(written.contains(control)) << control.toStdString();
            written.insert(control);
            ASSERT_EQ(kinds.count(control), 1u) << control.toStdString();
            EXPECT_TRUE(kinds[control] == Kind::Image || kinds[control] == Kind::Shape);
        }
        QSet<QString> keys;
        // A key may show only controls that the write order names. The keys gathered here are
        // those that the first key and both chains are checked against below.
        for (const auto& [key, shown] : t.keyTable) {
            keys.insert(key);
            for (const QString& control : shown)
                EXPECT_TRUE(written.contains(control)) << control.toStdString();
        }
        EXPECT_TRUE(keys.contains(t.firstKey));
        for (const readers::Chain* chain : {&t.next, &t.back}) {
            for (std::size_t i = 0; i < chain->tests.size(); ++i) {
                EXPECT_TRUE(keys.contains(chain->tests[i].key));
                EXPECT_TRUE(keys.contains(chain->tests[i].newKey));
                // The order of the tests matters. A1 to A2 followed by a test for A2 would match
                // the key just set and move on to A3 in the same click. With A2 to A3 placed
                // before A1 to A2, no later test asks for the new key, and the check passes.
                for (std::size_t later = i + 1; later < chain->tests.size(); ++later)
                    EXPECT_NE(chain->tests[later].key, chain->tests[i].newKey) << "two steps in one click";
            }
        }
    }
}

} // namespace
