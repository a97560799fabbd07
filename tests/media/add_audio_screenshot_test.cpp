// Takes docs/screenshots/add-audio-keyboard.png: the Add Audio window used with the keyboard
// alone, the file tab chosen with the arrow keys and a sound chosen in its file list with
// them, then attached. Skipped unless TRESKO_SCREENSHOTS names the folder to write to
// (scripts/screenshots runs it under Xvfb at 1920 x 1080).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "media/add_audio.h"
#include "platform/file_list.h"
#include "support/main_window_fixture.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/sounds.h"

using namespace tresko;

namespace {

// Presses Tab until `target` has the focus; false when it never comes.
bool tabTo(QWidget* target) {
    for (int presses = 0; presses < 40 && !target->hasFocus(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return target->hasFocus();
}

}  // namespace

TEST(Screenshots, TheAddAudioWindowUsedWithTheKeyboard) {
    const QString out = qEnvironmentVariable("TRESKO_SCREENSHOTS");
    if (out.isEmpty()) GTEST_SKIP() << "TRESKO_SCREENSHOTS names no folder to write to";
    ASSERT_TRUE(QDir().mkpath(out));

    // The file tab opens on the home folder: the user's sounds are there.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/home-XXXXXX"));  // short enough for the drive list
    struct Sound {
        const char* name;
        int milliseconds;
    };
    for (const Sound& sound : {Sound{"birdsong.wav", 2500}, Sound{"harbour.wav", 6000}, Sound{"waves.wav", 4000}})
        ASSERT_TRUE(test::writeWav(home.filePath(sound.name), sound.milliseconds));
    ASSERT_TRUE(test::writeMidi(home.filePath("theme.mid")));
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));

    test::MainWindowFixture tresko({}, {"HD00001"});
    // The photo: an evening sky over the sea.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 1200);
        sky.setColorAt(0, QColor(40, 60, 140));
        sky.setColorAt(0.55, QColor(250, 170, 90));
        sky.setColorAt(0.56, QColor(30, 80, 120));
        sky.setColorAt(1, QColor(10, 40, 70));
        painter.fillRect(picture.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 220, 120));
        painter.drawEllipse(QPointF(800, 640), 90, 90);
    }
    ASSERT_TRUE(picture.save(tresko.folder.path("Photos/00001.jpg"), "JPEG", 90));
    ASSERT_TRUE(picture.scaled(73, 55).save(tresko.folder.path("Thumbnails/00001.jpg"), "JPEG", 90));
    for (const char* name : {"8Bit.wav", "16Bit.wav"})
        QFile::copy(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Audio/") + QLatin1String(name),
                    tresko.folder.path(QStringLiteral("Audio/") + QLatin1String(name)));
    tresko.requeryShared();
    tresko.window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    tresko.window->mnuBuildAlbum->trigger();
    DBeditor* editor = loadedDataEditor(tresko.context->windows);
    ASSERT_TRUE(editor);
    test::MessageRecorder messages;

    const bool ran = test::inModalDialog<AddAudio>(editor->Label5, [&](AddAudio& dialog) {
        dialog.activateWindow();
        // The offscreen platform has no window manager to hand the dialog the keyboard: the
        // keys would go on reaching the main window's focus behind it.
        if (QApplication::activeWindow() != &dialog) QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_TRUE(tabTo(dialog.TabStrip1));
        QTest::keyClick(dialog.TabStrip1, Qt::Key_Right);
        QTest::keyClick(dialog.TabStrip1, Qt::Key_Right);
        ASSERT_TRUE(dialog.fromFile->isVisible());
        ASSERT_TRUE(tabTo(dialog.File1));
        // The focus makes the first file current; Space chooses it, Down the next.
        QTest::keyClick(dialog.File1, Qt::Key_Space);
        QTest::keyClick(dialog.File1, Qt::Key_Down);
        ASSERT_EQ(dialog.File1->chosenFile(), home.filePath("harbour.wav"));
        QTest::qWait(800);  // let every window paint
        ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(out).filePath("add-audio-keyboard.png")));
        ASSERT_TRUE(tabTo(dialog.Command1));
        QTest::keyClick(dialog.Command1, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 15000));
    });
    qputenv("HOME", savedHome);
    EXPECT_TRUE(ran);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Audio File Attached Successfully");
    EXPECT_EQ(editor->Label5->text(), "Update Audio");
}
