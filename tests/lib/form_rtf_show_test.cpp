/*
 * Loads a small Greek RTF file into the viewer's text box and checks text, formatting, failure and
 * layout. Setting the file name on the box loads the file at once, so the tests read the document
 * straight afterwards. The fixture writes the sample into a temporary folder.
 */
#include "lib/frmT_rtfShow.h"

#include "platform/base/error.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/twips.h"

#include "support/temp_dir.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace varto;

namespace {

class RtfShow : public testsupport::TempDirTest {
protected:
    // A duty's text as a Greek word processor saves it.
    QString sample()
    {
        return writeFile(
            QStringLiteral("duty.rtf"),
            "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}\r\n"
            "\\viewkind4\\uc1\\pard\\lang1032\\b\\f0\\fs24 \\'d5\\'f0\\'e5\\'ed\\'e8\\'fd\\'ec\\'e9\\'f3\\'e7"
            "\\b0\\par\r\n\\'c1\\'ed\\'e1\\'ed\\'DD\\'f9\\'f3\\'e7 \\'f3\\'f5\\'ec\\'e2\\'ef\\'eb\\'e1\\'DF\\'f9\\'ed "
            "\\u8364?50\\par\r\n}\r\n");
    }
};

TEST_F(RtfShow, GreekFileIsShownWithItsTextIntact)
{
    frmT_rtfShow viewer;
    viewer.setWindowTitle(QStringLiteral("Υποχρέωση"));
    viewer.RTB1->setFileName(sample());
    viewer.show();
    EXPECT_EQ(viewer.RTB1->toPlainText(), QStringLiteral("Υπενθύμιση\nΑνανέωση συμβολαίων €50\n"));
    // The found text is selected with the cursor at its end, and charFormat describes the
    // character before the cursor, here the last bold letter. A failed search would give a null
    // cursor and no bold.
    QTextCursor c = viewer.RTB1->document()->find(QStringLiteral("Υπενθύμιση"));
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(viewer.RTB1->isReadOnly());
}

TEST_F(RtfShow, MissingFileRaisesAndKeepsWhatWasShown)
{
    frmT_rtfShow viewer;
    viewer.RTB1->setFileName(sample());
    try {
        viewer.RTB1->setFileName(path(QStringLiteral("none.rtf")));
        ADD_FAILURE() << "a missing file must raise";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), platform::Error::FileNotFound);
    }
    // The failed load must leave text and file name as a matching pair, both still of the first
    // file.
    EXPECT_TRUE(viewer.RTB1->toPlainText().startsWith(QStringLiteral("Υπενθύμιση")));
    EXPECT_EQ(viewer.RTB1->fileName(), path(QStringLiteral("duty.rtf")));
}

TEST_F(RtfShow, BoxFillsTheWindowAndTheWindowOpensOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(50, 60, 700, 500);
    owner.show();
    frmT_rtfShow viewer(&owner);
    EXPECT_FALSE(viewer.windowFlags() & Qt::WindowMaximizeButtonHint);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.frameGeometry().center(), owner.frameGeometry().center());

    // At 96 dots per inch a pixel is 15 twips, so this asks for 200 by 160 pixels, far from the
    // opening size.
    viewer.resize(platform::ui::twipsToPixelsX(3000), platform::ui::twipsToPixelsY(2400));
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer.RTB1->geometry(), viewer.rect());
}

}  // namespace
