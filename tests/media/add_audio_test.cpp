/*
 * Drives the Add Audio dialog as a user would and checks its layout, its three sources (line-in
 * recording, a file, a CD) and the files it leaves in the album's Audio folder. The AddAudioTest
 * fixture builds a fresh album for each test, and each test opens the dialog from a button of the
 * data editor or the sub-album editor with inDialog, then runs its steps inside the dialog's modal
 * loop. Helpers choose tabs and files by clicking, record until the recorder reaches a length, and
 * wait for the recorder to finish opening a sound before its labels are read. A MessageRecorder in
 * each test collects the message boxes the dialog shows and can answer them. sounds() lists what
 * the Audio folder holds apart from the two recording templates, and most tests compare it at the
 * end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <optional>

#include "support/file_bytes.h"
#include "browsing/sub_album_editor.h"
#include "editing/data_editor.h"
#include "editing/data_editor_openers.h"
#include "media/add_audio.h"
#include "platform/bound/data_list.h"
#include "platform/file_list.h"
#include "platform/folder_list.h"
#include "platform/multimedia/cd_player.h"
#include "platform/multimedia/media_device.h"
#include "platform/multimedia/wave_file.h"
#include "platform/progress_window.h"
#include "platform/twips.h"
#include "support/main_window_fixture.h"
#include "support/file_size_limit.h"
#include "support/message_recorder.h"
#include "support/modal_dialog.h"
#include "support/sndfile_info.h"
#include "support/sounds.h"
#include "support/cd_image.h"
#include "support/speaker.h"

using namespace tresko;
using test::bytesOf;
using test::writeBytes;

namespace {

// Seconds of silence in a wave format.
WaveSound silence(const WaveFormat& format, int seconds) {
    // Fills rate × bytes per frame × seconds bytes with the silent sample value: 0x80 for 8-bit
    // samples, which are unsigned around that midpoint, and zero for 16-bit signed ones.
    return {format, QByteArray(format.sampleRate * format.bytesPerFrame() * seconds, format.bitsPerSample == 8 ? '\x80' : '\0')};
}
// The two qualities named by the Option1 and Option2 captions: 11,025 Hz 8-bit mono and 22,050 Hz
// 16-bit stereo.
const WaveFormat kLow{1, 11025, 8};
const WaveFormat kHigh{2, 22050, 16};

// A wave file's header as its fields say, the samples' length given in its data chunk.
QByteArray waveHeader(quint16 coding, quint16 channels, quint32 rate, quint16 bits, quint32 dataBytes) {
    // Builds the 44-byte PCM header field by field with no checks, so tests can write headers
    // whose values no real recorder would produce.
    QByteArray header("RIFF");
    auto put32 = [&](quint32 v) { header.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](quint16 v) { header.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow it,
    // plus the samples.
    put32(36 + dataBytes);
    header.append("WAVEfmt ");
    // A fmt chunk of 16 bytes: coding, channels, rate, byte rate, block align and bits.
    put32(16);
    put16(coding);
    put16(channels);
    put32(rate);
    // Byte rate, worked in 32 unsigned bits, so an oversized product wraps instead of overflowing;
    // for 22050 Hz stereo 16-bit it is 22050 × 2 × 16 / 8 = 88200.
    put32(rate * channels * bits / 8);
    // In 32 bits without a sign: the largest fields multiplied overflow an int.
    put16(static_cast<quint16>(quint32(channels) * bits / 8));
    put16(bits);
    header.append("data");
    // The declared length of the samples; the caller writes those bytes after the header or pads
    // the file to them.
    put32(dataBytes);
    return header;
}

// The progress windows shown, by caption.
class ProgressShown : public QObject {
public:
    // Installed on the application, so it sees events sent to every object, including progress
    // windows the dialog creates during a test; it is removed when this object is destroyed.
    ProgressShown() { qApp->installEventFilter(this); }
    QStringList captions;

protected:
    // Notes the title of each widget named Progress as it is shown, and returns false so the event
    // still reaches the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "Progress")
            captions << static_cast<QWidget*>(watched)->windowTitle();
        return false;
    }
};

// An album of two photos and two sub-albums, the recording templates in its Audio folder,
// the audio dialog offered, and the data editor open on the first photo (HD00001).
class AddAudioTest : public ::testing::Test {
protected:
    // The recording templates are copied into the Audio folder first. Then the shared data is
    // requeried and Build Album opens the data editor that most tests use as their opener.
    AddAudioTest() : tresko({{"Trip", {}}, {"Beach", {}}}, {"HD00001", "HD00002"}) {
        for (const char* name : {"8Bit.wav", "16Bit.wav"})
            QFile::copy(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Audio/") + QLatin1String(name),
                        audio(QLatin1String(name)));
        tresko.requeryShared();
        tresko.window->mnuBuildAlbum->trigger();
        editor = loadedDataEditor(tresko.context->windows);
    }

    // Path of a name inside the album's Audio folder.
    QString audio(const QString& name) const { return tresko.folder.path(QStringLiteral("Audio/") + name); }
    // Sorted file names of the Audio folder with the two templates taken out, so an album without
    // sounds gives an empty list.
    QStringList sounds() const {
        QStringList names = QDir(tresko.folder.path("Audio")).entryList(QDir::Files, QDir::Name);
        names.removeOne("8Bit.wav");
        names.removeOne("16Bit.wav");
        return names;
    }

    // Clicks `opener` and runs the user's steps in the dialog it shows; a dialog still open
    // afterwards is closed with its close box.
    static void inDialog(QWidget* opener, const std::function<void(AddAudio&)>& steps) {
        // inModalDialog runs the steps while the dialog's modal loop is running; an ASSERT that
        // fails inside them ends only the lambda, not the test.
        test::inModalDialog<AddAudio>(opener, steps);
    }

    // Opens the sub-album editor on a sub-album and returns it.
    std::unique_ptr<AddSubAlbum> subAlbumEditor(const QString& name) {
        // Built directly on the shared context with the main window's mnuEdit and mnuRemove, then
        // shown so that clicks reach it.
        auto sub = std::make_unique<AddSubAlbum>(*tresko.context, tresko.window->mnuEdit, tresko.window->mnuRemove);
        sub->setTag("DBeditor");
        sub->show();
        // The sub-album is picked with a real click on the centre of its row, so the editor reacts
        // as it would to the user.
        const QList<QListWidgetItem*> found = sub->SubAlbumList->findItems(name, Qt::MatchExactly);
        // EXPECT rather than ASSERT: gtest's fatal assertions only compile in functions returning
        // void, and this one returns the editor.
        EXPECT_FALSE(found.isEmpty());
        if (!found.isEmpty())
            QTest::mouseClick(sub->SubAlbumList->viewport(), Qt::LeftButton, {},
                              sub->SubAlbumList->visualItemRect(found.front()).center());
        return sub;
    }
    // The AlbumID on the current row of the shared sub-album recordset; the tests read it right
    // after clicking a sub-album.
    int currentAlbumId() { return tresko.context->data.rsSubAlbums.value("AlbumID").toInt(); }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // One of the buttons on the recorder's transport bar.
    static QToolButton* transport(AddAudio& dialog, TransportBar::Button which) { return dialog.MMControl1->button(which); }
    // Records from the sound input until the device holds `milliseconds`.
    static void recordFor(AddAudio& dialog, qint64 milliseconds) {
        click(transport(dialog, TransportBar::Button::Record));
        ASSERT_EQ(dialog.recorder().mode(), MediaDevice::Mode::Recording);
        // Polls every 10 ms. The 8 s margin beyond the wanted length lets a slow start fail the
        // check below instead of hanging the test.
        QDeadlineTimer deadline(milliseconds + 8000);
        while (dialog.recorder().position() < milliseconds && !deadline.hasExpired()) QTest::qWait(10);
        ASSERT_GE(dialog.recorder().position(), milliseconds);
    }
    // The recording's length as shown at high quality (86k a second): whole seconds of a
    // length between the two readings of the recorder.
    static void expectLengthShown(AddAudio& dialog, qint64 earliest, qint64 latest) {
        const QString text = dialog.lblLength->text();
        ASSERT_TRUE(text.endsWith(" Sec.")) << text.toStdString();
        // chopped(5) drops the five characters of " Sec.", so "3 Sec." gives 3.
        const qint64 seconds = text.chopped(5).toLongLong();
        // The bounds are whole seconds by integer division: readings of 3050 and 3990 ms allow
        // only 3.
        EXPECT_GE(seconds, earliest / 1000) << text.toStdString();
        EXPECT_LE(seconds, latest / 1000) << text.toStdString();
        // At 86k a second, 3 seconds must show "258k".
        EXPECT_EQ(dialog.lblSize->text(), QStringLiteral("%1k").arg(86 * seconds));
    }
    // Waits until the recorder has opened its sound and the dialog shows what it learnt.
    static bool soundOpened(AddAudio& dialog) {
        // Up to 15 s, because opening goes on in the background and the labels are only final once
        // it ends.
        return QTest::qWaitFor([&dialog] { return !dialog.recorder().isOpening(); }, 15000);
    }
    static void chooseTab(AddAudio& dialog, const QString& caption) {
        // Clicks the centre of the tab that has this caption; a caption that matches no tab clicks
        // nothing.
        for (int i = 0; i < dialog.TabStrip1->count(); ++i)
            if (dialog.TabStrip1->tabText(i) == caption)
                QTest::mouseClick(dialog.TabStrip1, Qt::LeftButton, {}, dialog.TabStrip1->tabRect(i).center());
    }
    static void chooseFile(AddAudio& dialog, const QString& folder, const QString& name) {
        chooseTab(dialog, "Add From File");
        // The list is pointed at the folder directly; only the choice of file is made with the
        // mouse.
        dialog.showFolder(folder);
        const QList<QListWidgetItem*> found = dialog.File1->findItems(name, Qt::MatchExactly);
        // Exactly one match is required, so the click below cannot land on another file.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // The click selects the row, and a selected row is what counts as chosen; focus alone only
        // makes a row current.
        QTest::mouseClick(dialog.File1->viewport(), Qt::LeftButton, {}, dialog.File1->visualItemRect(found.front()).center());
    }

    test::MainWindowFixture tresko;
    DBeditor* editor = nullptr;
};

}  // namespace

TEST_F(AddAudioTest, APhotoWithoutASoundOffersRecordingOnTheLowTemplate) {
    test::MessageRecorder messages;
    // With no sound for the photo, the editor's label offers to add one.
    ASSERT_TRUE(editor->Label5->isEnabled());
    EXPECT_EQ(editor->Label5->text(), "Add Audio");
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Audio");
        EXPECT_TRUE(dialog.isModal());
        // Sizes and places here are in twips and are compared after twipsToPixels.
        EXPECT_EQ(dialog.size(), QSize(twipsToPixels(5775), twipsToPixels(5145)));
        // Each place is left, top, width and height in twips, relative to the control's parent, as
        // geometry() is.
        struct Control {
            const char* name;
            const char* caption;
            QRectF place;
        };
        // Each group box must exist under its name with this title and place; the fromMic and
        // fromFile frames share one place.
        for (const Control& c : std::initializer_list<Control>{
                 {"fromMic", "Start Your Recording", {240, 600, 5295, 4335}},
                 {"Frame1", "Recording Length", {240, 360, 1575, 615}},
                 {"Frame2", "Aprox. File Size", {3600, 360, 1455, 615}},
                 {"Frame3", "Record Audio", {240, 1920, 4815, 2295}},
                 {"frameQuality", "Quality", {240, 360, 4335, 855}},
                 {"fromFile", "Select wave or midi file to be attached", {240, 600, 5295, 4335}},
                 {"FromCD", "CD Player", {240, 1080, 4815, 735}}}) {
            SCOPED_TRACE(c.name);
            auto* frame = dialog.findChild<QGroupBox*>(c.name);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->title(), c.caption);
            EXPECT_EQ(frame->geometry(), twipsToPixels(c.place));
        }
        // Two sets of Close, Remove and Attach: Command6, 5 and 4 for a recording, Command2, 3 and
        // 1 for a file.
        for (const Control& c : std::initializer_list<Control>{
                 {"Command6", "Close", {240, 1800, 975, 375}},
                 {"Command5", "Remove Audio", {1320, 1800, 1455, 375}},
                 {"Command4", "Attach Recording", {2880, 1800, 1695, 375}},
                 {"Command2", "Close", {120, 240, 855, 375}},
                 {"Command3", "Remove Audio", {1680, 240, 1575, 375}},
                 {"Command1", "Attach Audio File", {3360, 240, 1575, 375}},
                 {"Option1", "11,025 Hz, 8 Bit, Mono\nSmaller File", {240, 240, 1935, 495}},
                 {"Option2", "22,050 Hz, 16 Bit,\nStereo - Larger File", {2400, 240, 1815, 495}}}) {
            SCOPED_TRACE(c.name);
            auto* button = dialog.findChild<QAbstractButton*>(c.name);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), c.caption);
            EXPECT_EQ(button->geometry(), twipsToPixels(c.place));
        }
        // The dialog opens on the line-in tab; the file and CD frames stay hidden until their tabs
        // are chosen.
        EXPECT_EQ(dialog.TabStrip1->tabText(dialog.TabStrip1->currentIndex()), "Add From Mic. or Line-In");
        EXPECT_TRUE(dialog.fromMic->isVisible());
        EXPECT_FALSE(dialog.fromFile->isVisible());
        EXPECT_FALSE(dialog.FromCD->isVisible());
        EXPECT_FALSE(dialog.lblRec->isVisible());
        // Both Remove buttons are off because there is no sound to remove.
        EXPECT_FALSE(dialog.Command5->isEnabled());
        EXPECT_FALSE(dialog.Command3->isEnabled());
        EXPECT_EQ(dialog.lblLength->text(), "0 Sec.");
        EXPECT_EQ(dialog.lblSize->text(), "0k");
        // Low quality is chosen when the photo has no sound.
        EXPECT_TRUE(dialog.Option1->isChecked());
        EXPECT_EQ(dialog.MMControl1->geometry(), twipsToPixels(QRectF(720, 3840, 4335, 375)));
        // The template holds nothing to play: only Record can act.
        for (auto which : {TransportBar::Button::Previous, TransportBar::Button::Play, TransportBar::Button::Pause,
                           TransportBar::Button::Stop, TransportBar::Button::Next})
            EXPECT_FALSE(transport(dialog, which)->isEnabled());
        EXPECT_TRUE(transport(dialog, TransportBar::Button::Record)->isEnabled());

        // Attach Recording with nothing recorded warns and keeps the dialog open.
        click(dialog.Command4);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Please Record Wave File");
        EXPECT_EQ(messages.messages[0].title, "Add Audio");
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(dialog.isVisible());
    });
    // No file was written to the Audio folder, and the label still offers Add.
    EXPECT_EQ(sounds(), QStringList());
    EXPECT_EQ(editor->Label5->text(), "Add Audio");
}

TEST_F(AddAudioTest, TheSoundsBytesPerMillisecondChooseTheQuality) {
    struct Case {
        const char* what;
        WaveFormat format;
        bool high;
        const char* size;
    };
    // Five seconds of silence in each format. The size shown is the seconds times the chosen
    // quality's per-second figure: 5 × 86 = 430 and 5 × 11 = 55.
    for (const Case& c : {Case{"high", kHigh, true, "430k"}, Case{"low", kLow, false, "55k"}}) {
        SCOPED_TRACE(c.what);
        // Written as the photo's existing sound before the dialog opens, so the dialog finds it.
        ASSERT_TRUE(writeWave(audio("00001.wav"), silence(c.format, 5)));
        // Opened here from Image2 instead of Label5.
        inDialog(editor->Image2, [&](AddAudio& dialog) {
            ASSERT_TRUE(soundOpened(dialog));
            EXPECT_EQ(dialog.Option2->isChecked(), c.high);
            EXPECT_EQ(dialog.lblLength->text(), "5 Sec.");
            EXPECT_EQ(dialog.lblSize->text(), c.size);
            // An existing sound turns on both Remove buttons.
            EXPECT_TRUE(dialog.Command5->isEnabled());
            EXPECT_TRUE(dialog.Command3->isEnabled());
        });
    }
}

// The length of a MIDI sound is known once the song is read, however long that takes; until
// then the labels show nothing made up.
TEST_F(AddAudioTest, AMidiSoundsLengthShowsOnceItIsKnown) {
    // The song as writeMidi's list of notes; once read it should measure 2 seconds.
    ASSERT_TRUE(test::writeMidi(audio("00001.mid"), {{0, 1000}, {1500, 1000, 64}}));
    test::MessageRecorder messages;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        // Checked at once, before the recorder has finished reading the song.
        EXPECT_EQ(dialog.lblLength->text(), "0 Sec.");
        ASSERT_TRUE(soundOpened(dialog));
        EXPECT_EQ(dialog.lblLength->text(), "2 Sec.");
        // The size uses the low quality's figure: 2 × 11 = 22.
        EXPECT_EQ(dialog.lblSize->text(), "22k");
        EXPECT_TRUE(dialog.Option1->isChecked());
    });
    // A readable song raises no message.
    EXPECT_TRUE(messages.messages.empty());
}

// A damaged MIDI file is read by the program itself, which finds the fault at once: the
// window never waits on it.
TEST_F(AddAudioTest, ADamagedMidiFileIsRefusedAndTheWindowGoesOn) {
    QTemporaryDir folder;
    // Bytes that the program's own MIDI reader must refuse with the message checked below.
    QByteArray endless = QByteArray::fromHex("4D546864000000060000000101E0" "4D54726B" "FFFFFFFF");
    while (endless.size() < 122) endless.append(QByteArray::fromHex("00903C64"));
    QFile file(folder.filePath("endless.mid"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(endless) == endless.size());
    file.close();
    ASSERT_TRUE(test::writeMidi(folder.filePath("good.mid")));
    test::MessageRecorder messages;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        chooseFile(dialog, folder.path(), "endless.mid");
        // The refusal arrives as a message; the 10 s limit only bounds the wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.messages.empty(); }, 10000));
        EXPECT_EQ(messages.messages[0].text, "endless.mid is not a usable MIDI file: its MTrk chunk runs past the end of the file.");
        // Nothing is left open after the refusal, and a good file can still be chosen in the same
        // dialog.
        EXPECT_FALSE(dialog.recorder().isOpen());
        chooseFile(dialog, folder.path(), "good.mid");
        ASSERT_TRUE(soundOpened(dialog));
        EXPECT_EQ(dialog.recorder().length(), 500);
    });
    // Only the one refusal: the good file adds no message.
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(AddAudioTest, AttachRecordingRefusesTheSoundTheDialogOpenedOn) {
    test::MessageRecorder messages;
    // An existing 2-second low-quality sound for the photo.
    ASSERT_TRUE(writeWave(audio("00001.wav"), silence(kLow, 2)));
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        // Attach Recording accepts only a new recording, not the sound the dialog loaded when it
        // opened.
        click(dialog.Command4);
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Record Wave File");
    EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
    // The file still holds as many sample bytes as 2 seconds of kLow silence.
    EXPECT_EQ(readWaveLayout(audio("00001.wav"))->dataBytes, silence(kLow, 2).samples.size());
}

TEST_F(AddAudioTest, AFileAttachedToASubAlbumKeepsItsExtensionsCase) {
    // A folder with a read-only song to attach.
    QTemporaryDir cd;
    ASSERT_TRUE(test::writeMidi(cd.filePath("Theme.MID")));
    QFile::setPermissions(cd.filePath("Theme.MID"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    auto sub = subAlbumEditor("Beach");
    const int albumId = currentAlbumId();
    ASSERT_GT(albumId, 0);
    // An older wave sound for the album, named A followed by its id, for example A7.wav.
    ASSERT_TRUE(writeWave(audio(QStringLiteral("A%1.wav").arg(albumId)), silence(kLow, 1)));
    // A new editor, so its button is read with the older sound in place; the reassignment deletes
    // the first editor.
    sub = subAlbumEditor("Beach");
    EXPECT_EQ(sub->Command3->text(), "Update Background Audio");
    ASSERT_TRUE(sub->Command3->isEnabled());
    test::MessageRecorder messages;
    inDialog(sub->Command3, [&](AddAudio& dialog) {
        // With nothing chosen yet, Attach only asks for a file.
        click(dialog.Command1);  // nothing chosen yet
        chooseFile(dialog, cd.path(), "Theme.MID");
        EXPECT_TRUE(dialog.fromFile->isVisible());
        EXPECT_FALSE(dialog.fromMic->isVisible());
        // On the file tab the transport bar cannot record, and it moves to a smaller place.
        EXPECT_FALSE(transport(dialog, TransportBar::Button::Record)->isEnabled());
        EXPECT_EQ(dialog.MMControl1->geometry(), twipsToPixels(QRectF(2880, 3400, 2565, 375)));
        // The size is in whole kilobytes by integer division, so a song under 1024 bytes shows 0k.
        EXPECT_EQ(dialog.Label1->text(), "File Size: 0k");
        click(dialog.Command1);  // attached once it has opened
        // Allows up to 15 s for the dialog to close after a successful attach.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 15000));
    });
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "Please Select Audio File");
    EXPECT_EQ(messages.messages[1].text, "Audio File Attached Successfully");
    EXPECT_EQ(messages.messages[1].icon, MessageIcon::None);
    // The copy keeps the source's upper-case extension, and it replaces the older .wav instead of
    // sitting beside it.
    const QString attached = QStringLiteral("A%1.MID").arg(albumId);
    EXPECT_EQ(sounds(), QStringList({attached}));
    // The copy is writable although its source was read-only.
    EXPECT_TRUE(QFileInfo(audio(attached)).isWritable());
    EXPECT_EQ(sub->Command3->text(), "Update Background Audio");
}

TEST_F(AddAudioTest, AttachingTheTargetsOwnFileDoesNothing) {
    ASSERT_TRUE(writeWave(audio("00001.wav"), silence(kLow, 1)));
    test::MessageRecorder messages;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        // The file chosen is the photo's own sound in the Audio folder.
        chooseFile(dialog, tresko.folder.path("Audio"), "00001.wav");
        // Attaching a file onto itself must neither copy it nor report anything, and the dialog
        // stays open.
        click(dialog.Command1);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
    EXPECT_EQ(readWaveLayout(audio("00001.wav"))->dataBytes, silence(kLow, 1).samples.size());
}

TEST_F(AddAudioTest, RemoveAudioAsksThenDeletesEveryFileOfTheTargetAndStaysOpen) {
    auto sub = subAlbumEditor("Trip");
    const int albumId = currentAlbumId();
    // Both names belong to the album whatever their case: the base is A or a with the id, and the
    // extension can be any.
    const QStringList theirs = {QStringLiteral("A%1.wav").arg(albumId), QStringLiteral("a%1.MID").arg(albumId)};
    // A name that only starts with the album's base; for id 3 it is A33.wav, and it must survive
    // the removal.
    const QString other = QStringLiteral("A%1%1.wav").arg(albumId);
    for (const QString& name : theirs + QStringList{other}) ASSERT_TRUE(writeWave(audio(name), silence(kHigh, 1)));
    {
        // Answering Cancel to the question leaves all three files in place.
        test::MessageRecorder cancel(MessageAnswer::Cancel);
        inDialog(sub->Command3, [&](AddAudio& dialog) { click(dialog.Command5); });
        ASSERT_EQ(cancel.messages.size(), 1u);
        EXPECT_EQ(cancel.messages[0].text, "Are you sure you want to remove audio from current album?");
        EXPECT_EQ(cancel.messages[0].title, "Remove Audio");
        EXPECT_EQ(cancel.messages[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(sounds().size(), 3);
    }
    test::MessageRecorder messages;
    // The second dialog removes with the file tab's Remove, Command3, and the recorder's default
    // answer lets the removal go ahead.
    inDialog(sub->Command3, [&](AddAudio& dialog) {
        ASSERT_TRUE(soundOpened(dialog));
        EXPECT_EQ(dialog.lblLength->text(), "1 Sec.");
        click(dialog.Command3);
        EXPECT_TRUE(dialog.isVisible());
        // After the removal both Remove buttons go off together, and once the recorder has
        // reopened it shows 0 Sec.
        EXPECT_FALSE(dialog.Command3->isEnabled());
        EXPECT_FALSE(dialog.Command5->isEnabled());
        ASSERT_TRUE(soundOpened(dialog));
        EXPECT_EQ(dialog.lblLength->text(), "0 Sec.");
        // The sub-album editor's button already offers Add while the dialog is still open.
        EXPECT_EQ(sub->Command3->text(), "Add Background Audio");
    });
    // Only the file whose name merely starts with the base is left.
    EXPECT_EQ(sounds(), QStringList({other}));
}

TEST_F(AddAudioTest, ClosingAsksFirst) {
    {
        // Cancel to the close question keeps the dialog open; reject() then closes it without
        // asking.
        test::MessageRecorder cancel(MessageAnswer::Cancel);
        inDialog(editor->Label5, [&](AddAudio& dialog) {
            click(dialog.Command6);
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_FALSE(cancel.messages.empty());
            EXPECT_EQ(cancel.messages[0].text, "Are you sure you want to close? Changes will not be saved");
            EXPECT_EQ(cancel.messages[0].icon, MessageIcon::Information);
            dialog.reject();
        });
    }
    test::MessageRecorder ok;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        // The file tab's own Close, Command2, asks the same question, and the default answer lets
        // the dialog close.
        chooseTab(dialog, "Add From File");
        click(dialog.Command2);
        EXPECT_FALSE(dialog.isVisible());
    });
    // One question, from the one Close.
    EXPECT_EQ(ok.messages.size(), 1u);
}

TEST_F(AddAudioTest, TheMixerButtonsStartTheVolumeControlOrSayTheyCouldNot) {
    // The folder that holds a pavucontrol script in the installed cases; during each dialog it is
    // the only folder on PATH.
    QTemporaryDir bin;
    const QString log = bin.filePath("started");
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char* button;
        const char* arguments;
        const char* failure;
    };
    // Command7 asks for the playback tab and Command8 for the recording tab, and each has its own
    // message when no mixer is found.
    const Case cases[] = {{"Command7", "--tab=1", "System playback mixer could not be found, please run it manualy."},
                          {"Command8", "--tab=2", "System recording mixer could not be found, please run it manualy."}};
    // First with no program in the folder, then with the script there.
    for (const bool installed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (installed ? " installed" : " missing"));
            QFile::remove(log);
            // The log and the script are both removed before each case, so a case only sees what
            // it made.
            QFile::remove(bin.filePath("pavucontrol"));
            if (installed) {
                QFile mixer(bin.filePath("pavucontrol"));
                ASSERT_TRUE(mixer.open(QIODevice::WriteOnly));
                // The script writes the arguments it was started with to the log.
                mixer.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(log).toUtf8());
                mixer.close();
                // Made executable for its owner so that it can be run from PATH.
                mixer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            // PATH holds only this folder, so no pavucontrol installed elsewhere on the machine is
            // found.
            qputenv("PATH", bin.path().toUtf8());
            test::MessageRecorder messages;
            // The mixer buttons show on the recording tab and hide on the file tab.
            inDialog(editor->Label5, [&](AddAudio& dialog) {
                auto* button = dialog.findChild<QPushButton*>(c.button);
                ASSERT_TRUE(button);
                EXPECT_TRUE(button->isVisible());
                click(button);
                chooseTab(dialog, "Add From File");
                EXPECT_FALSE(button->isVisible());
            });
            // PATH is restored after each case, before the checks that may end the test.
            qputenv("PATH", path);
            if (installed) {
                EXPECT_TRUE(messages.messages.empty());
                // The script runs as a process of its own, so its log can take up to 5 s to
                // appear.
                QDeadlineTimer deadline(5000);
                while (!QFile::exists(log) && !deadline.hasExpired()) QTest::qWait(20);
                // The shell creates the log when it opens it for the redirection, which can be
                // before echo has written the arguments.
                QTest::qWait(50);
                QFile started(log);
                ASSERT_TRUE(started.open(QIODevice::ReadOnly));
                EXPECT_EQ(started.readAll().trimmed(), c.arguments);
            } else {
                ASSERT_EQ(messages.messages.size(), 1u);
                EXPECT_EQ(messages.messages[0].text, c.failure);
                EXPECT_EQ(messages.messages[0].icon, MessageIcon::Critical);
                EXPECT_EQ(messages.messages[0].title, "Tresko");
            }
        }
    }
}

TEST_F(AddAudioTest, TheStatusFollowsARecordingAndItsPlayback) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    // The photo's old sound is a MIDI file, and the recording replaces it with a .wav.
    ASSERT_TRUE(test::writeMidi(audio("00001.mid")));
    test::MessageRecorder messages;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        using Button = TransportBar::Button;
        click(dialog.Option2);
        // High quality sets frameQuality's Tag to 86, the kilobytes per second that the status
        // shows.
        EXPECT_EQ(dialog.frameQuality->property("Tag").toString(), "86");
        recordFor(dialog, 2500);
        ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text.toStdString();
        // Read before statusUpdate, so the blink that the update causes can be seen.
        const bool shown = dialog.lblRec->isVisible();
        // A loaded machine may have recorded well past the mark: the status shows the
        // length of its own moment.
        const qint64 before = dialog.recorder().position();
        // The positions read before and after the update bound the length it may show.
        dialog.statusUpdate();
        expectLengthShown(dialog, before, dialog.recorder().position());
        EXPECT_EQ(dialog.lblRec->text(), "Recording");
        EXPECT_TRUE(dialog.lblRec->styleSheet().contains("rgb(255, 0, 0)"));
        EXPECT_NE(dialog.lblRec->isVisible(), shown);  // it blinks
        // While recording, only Stop is on.
        for (Button off : {Button::Play, Button::Record, Button::Pause}) EXPECT_FALSE(transport(dialog, off)->isEnabled());
        EXPECT_TRUE(transport(dialog, Button::Stop)->isEnabled());

        // Up to 10 s more, so the recording is at least 3.2 s long.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.recorder().position() >= 3200; }, 10000));
        click(transport(dialog, Button::Stop));
        // Stopping hides the status label and puts the frame's title back.
        EXPECT_FALSE(dialog.lblRec->isVisible());
        EXPECT_EQ(dialog.Frame1->title(), "Recording Length");
        const std::optional<qint64> length = dialog.recorder().length();
        ASSERT_TRUE(length);
        EXPECT_GE(*length, 3200);
        // Once stopped, the length shown comes from the recorder's own length, so both bounds are
        // the same.
        expectLengthShown(dialog, *length, *length);
        EXPECT_TRUE(transport(dialog, Button::Play)->isEnabled());
        EXPECT_FALSE(transport(dialog, Button::Stop)->isEnabled());

        // The recording plays back, before it is attached, and is heard.
        test::SpeakerRecording speaker;
        // The speaker output is captured from before Play until after the playback ends.
        ASSERT_TRUE(speaker.started());
        click(transport(dialog, Button::Play));
        // Three tenths of a second into playback, the status shows the position and a green
        // Playing.
        QTest::qWait(300);
        dialog.statusUpdate();
        EXPECT_EQ(dialog.Frame1->title(), "Position");
        EXPECT_EQ(dialog.lblRec->text(), "Playing");
        EXPECT_TRUE(dialog.lblRec->styleSheet().contains("rgb(0, 128, 0)"));
        EXPECT_TRUE(transport(dialog, Button::Pause)->isEnabled());
        // Waits up to 10 s for playback to end by itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.recorder().mode() != MediaDevice::Mode::Playing; }, 10000));
        // A peak above 1000 means sound was heard, not silence.
        EXPECT_GT(test::loudest(speaker.stop()), 1000);
        // Attach Recording saves the stopped recording and closes the dialog.
        click(dialog.Command4);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Recorded Wave File Attached Successfully");
    EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
    const auto saved = readWaveLayout(audio("00001.wav"));
    ASSERT_TRUE(saved);
    // Saved in the chosen high format, and at least as long as what was recorded.
    EXPECT_EQ(saved->format, kHigh);
    EXPECT_GE(saved->milliseconds(), 3200);
    EXPECT_EQ(editor->Label5->text(), "Update Audio");
}

TEST_F(AddAudioTest, ARecordingIsAttachedAndRemovedForAPhotoAndForASubAlbum) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    auto sub = subAlbumEditor("Trip");
    const QString album = QStringLiteral("A%1").arg(currentAlbumId());
    struct Target {
        const char* what;
        QAbstractButton* subAlbumButton;  // nullptr: the data editor's label opens the dialog
        QString base;
        const char* attached;
        const char* removed;
    };
    // A photo's sound is named after the photo and a sub-album's after A and its id; the captions
    // expected after attaching and after removing differ by target.
    const Target targets[] = {{"photo", nullptr, "00001", "Update Audio", "Add Audio"},
                              {"sub-album", sub->Command3, album, "Update Background Audio", "Add Background Audio"}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        // Both branches are cast to QWidget* so that the conditional has a single type.
        QWidget* opener = t.subAlbumButton ? static_cast<QWidget*>(t.subAlbumButton) : static_cast<QWidget*>(editor->Label5);
        auto caption = [&] { return t.subAlbumButton ? t.subAlbumButton->text() : editor->Label5->text(); };
        ASSERT_TRUE(writeWave(audio(t.base + ".WAV"), silence(kHigh, 1)));  // an older sound, replaced
        test::MessageRecorder messages;
        inDialog(opener, [&](AddAudio& dialog) {
            ASSERT_TRUE(soundOpened(dialog));
            // The older high-quality sound selects Option2 when the dialog opens.
            EXPECT_TRUE(dialog.Option2->isChecked());
            // Switches to low quality before recording, so the saved file must be kLow.
            click(dialog.Option1);
            recordFor(dialog, 1000);
            click(dialog.Command4);  // attaching ends the recording
            EXPECT_FALSE(dialog.isVisible());
        });
        // The older upper-case .WAV is gone, replaced by the lower-case name.
        EXPECT_EQ(sounds(), QStringList({t.base + ".wav"}));
        // Read back from the file's header; the frame count passed to the libsndfile check below
        // is dataBytes / bytesPerFrame.
        const auto attached = readWaveLayout(audio(t.base + ".wav"));
        ASSERT_TRUE(attached);
        EXPECT_EQ(attached->format, kLow);
        // As other players read it.
        test::expectSndfileReads(audio(t.base + ".wav"), kLow.channels, kLow.sampleRate, kLow.bitsPerSample,
                                 attached->dataBytes / kLow.bytesPerFrame());
        EXPECT_EQ(caption(), t.attached);
        // The second dialog removes the new sound with the recording tab's Remove, Command5, and
        // stays open.
        inDialog(opener, [&](AddAudio& dialog) {
            ASSERT_TRUE(soundOpened(dialog));
            EXPECT_EQ(dialog.lblLength->text(), "1 Sec.");
            click(dialog.Command5);
            EXPECT_TRUE(dialog.isVisible());
        });
        EXPECT_EQ(sounds(), QStringList());
        EXPECT_EQ(caption(), t.removed);
        // Two messages across both dialogs, the first of them the attach notice.
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[0].text, "Recorded Wave File Attached Successfully");
    }
}

TEST_F(AddAudioTest, ASaveThatFailsKeepsTheOldSoundAndClaimsNoSuccess) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    // The sound that the failed save must leave as it was.
    ASSERT_TRUE(writeWave(audio("00001.wav"), silence(kLow, 2)));
    const QString caption = editor->Label5->text();
    test::MessageRecorder messages;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        recordFor(dialog, 1000);
        // Stopped first, so the save below works on a finished recording.
        click(transport(dialog, TransportBar::Button::Stop));
        {
            // The limit lasts only for this click, so only the save meets it.
            const test::FileSizeLimit full(4096);
            click(dialog.Command4);
        }
        // A failed save keeps the dialog open for another try.
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(messages.messages.size(), 1u);
    // Any warning will do, as long as it is not the success notice.
    EXPECT_NE(messages.messages[0].text, "Recorded Wave File Attached Successfully");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(sounds(), QStringList({"00001.wav"}));  // and no half-written file beside it
    EXPECT_EQ(readWaveLayout(audio("00001.wav"))->dataBytes, silence(kLow, 2).samples.size());
    // The label keeps its caption, since nothing was attached.
    EXPECT_EQ(editor->Label5->text(), caption);
}

TEST_F(AddAudioTest, TheCdTabPlaysTheDiscAndSaysWhenThereIsNone) {
    TRESKO_SKIP_WITHOUT_SOUND_SERVER();
    QTemporaryDir cd;
    // A disc image of two tracks; an empty path means it could not be made.
    const QString image = test::writeCdImage(cd.path());
    ASSERT_FALSE(image.isEmpty());
    struct Case {
        const char* what;
        QString drive;
        bool playable;
    };
    // With the image as the drive the CD player can play; with a path that does not exist it has
    // no disc.
    for (const Case& c : {Case{"a disc", image, true}, Case{"no drive", cd.filePath("no-such-drive"), false}}) {
        SCOPED_TRACE(c.what);
        // Each case points the shared context's CD drive elsewhere before the dialog opens.
        tresko.context->audioCdDrive = c.drive;
        test::MessageRecorder messages;
        inDialog(editor->Label5, [&](AddAudio& dialog) {
            using Button = TransportBar::Button;
            chooseTab(dialog, "Add From CD Player");
            EXPECT_TRUE(dialog.FromCD->isVisible());
            // The CD tab keeps the recording frame on show beside the CD player.
            EXPECT_TRUE(dialog.fromMic->isVisible());
            EXPECT_EQ(dialog.MMControl2->geometry(), twipsToPixels(QRectF(240, 240, 4335, 330)));
            // The recorder works with or without a disc.
            EXPECT_TRUE(transport(dialog, Button::Record)->isEnabled());
            QToolButton* play = dialog.MMControl2->button(Button::Play);
            // Without a disc, Play is hidden and the bar shows some text in its place; what the
            // text says is not checked.
            if (!c.playable) {
                EXPECT_FALSE(play->isVisible());
                EXPECT_FALSE(dialog.MMControl2->shownText().isEmpty());
                return;
            }
            // A disc opens on its first track, with Play on and Stop off.
            EXPECT_EQ(dialog.MMControl2->shownText(), "Track 1 of 2");
            EXPECT_TRUE(play->isEnabled());
            EXPECT_FALSE(dialog.MMControl2->button(Button::Stop)->isEnabled());
            // Next moves to track 2 before anything plays.
            click(dialog.MMControl2->button(Button::Next));
            EXPECT_EQ(dialog.MMControl2->shownText(), "Track 2 of 2");
            test::SpeakerRecording speaker;
            ASSERT_TRUE(speaker.started());
            click(play);
            EXPECT_EQ(dialog.cdPlayer().mode(), DeviceMode::Playing);
            EXPECT_TRUE(dialog.MMControl2->button(Button::Stop)->isEnabled());
            // 1.2 s of playback gives the speaker capture something to measure.
            QTest::qWait(1200);
            // Heard; which track's tone it is the CD player's own test tells.
            EXPECT_GT(test::loudest(speaker.stop()), 1000);
            // Playing does not move on to another track.
            EXPECT_EQ(dialog.MMControl2->shownText(), "Track 2 of 2");
            // Another tab stops the disc and lets it go.
            chooseTab(dialog, "Add From Mic. or Line-In");
            EXPECT_FALSE(dialog.FromCD->isVisible());
            // NotOpen: the player has closed the drive, not just stopped.
            EXPECT_EQ(dialog.cdPlayer().mode(), DeviceMode::NotOpen);
        });
        EXPECT_TRUE(messages.messages.empty());
    }
}

TEST_F(AddAudioTest, AFileOnlyMadeCurrentByTheFocusIsNotChosen) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeWav(dir.filePath("a.wav"), 300));
    ASSERT_TRUE(writeWave(audio("00001.wav"), silence(kLow, 2)));
    // Kept to compare afterwards: the old sound must stay untouched.
    const QByteArray old = bytesOf(audio("00001.wav"));
    const QString caption = editor->Label5->text();
    test::MessageRecorder messages;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        chooseTab(dialog, "Add From File");
        dialog.showFolder(dir.path());
        // Made active so that the focus set below becomes the application's focus and hasFocus can
        // report it.
        QApplication::setActiveWindow(&dialog);
        // The user tabs into the list.
        dialog.Dir1->setFocus(Qt::TabFocusReason);
        // Tab from the folder list lands in the file list.
        QTest::keyClick(dialog.Dir1, Qt::Key_Tab);
        ASSERT_TRUE(dialog.File1->hasFocus());
        ASSERT_EQ(dialog.File1->currentRow(), 0);  // current, yet nothing selected
        // Nothing is chosen, so the size label shows no figure.
        EXPECT_EQ(dialog.Label1->text(), "File Size: ");
        // Attach with only a current row asks for a file.
        click(dialog.Command1);
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please Select Audio File");
    EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
    EXPECT_EQ(bytesOf(audio("00001.wav")), old);
    EXPECT_EQ(editor->Label5->text(), caption);
}

TEST_F(AddAudioTest, AFileChosenWithTheKeysIsOpenedMeasuredAndAttachedLikeAClickedOne) {
    QTemporaryDir dir;
    struct Sound {
        const char* name;
        int milliseconds;
    };
    // Three sounds of different lengths, so each choice shows a different size.
    for (const Sound& sound : {Sound{"a.wav", 300}, Sound{"b.wav", 1000}, Sound{"c.wav", 2000}})
        ASSERT_TRUE(test::writeWav(dir.filePath(sound.name), sound.milliseconds));
    struct Step {
        Qt::Key key;
        const char* chosen;
    };
    test::MessageRecorder messages;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        chooseFile(dialog, dir.path(), "a.wav");
        // Down, End, Home and Down each choose the row they move to, and the last leaves b.wav
        // chosen.
        for (const Step& step : {Step{Qt::Key_Down, "b.wav"}, Step{Qt::Key_End, "c.wav"}, Step{Qt::Key_Home, "a.wav"},
                                 Step{Qt::Key_Down, "b.wav"}}) {
            SCOPED_TRACE(step.chosen);
            QTest::keyClick(dialog.File1, step.key);
            const QString path = dir.filePath(step.chosen);
            // The label shows the file's size in whole kilobytes, by integer division.
            EXPECT_EQ(dialog.Label1->text(), QStringLiteral("File Size: %1k").arg(QFileInfo(path).size() / 1024));
            // The recorder follows each choice made with a key at once, before it has opened the
            // file.
            EXPECT_EQ(dialog.recorder().fileName(), path);
        }
        // After the last key the sound finishes opening and Play comes on.
        ASSERT_TRUE(soundOpened(dialog));
        EXPECT_TRUE(transport(dialog, TransportBar::Button::Play)->isEnabled());
        click(dialog.Command1);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Audio File Attached Successfully");
    EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
    // The attached file is a byte-for-byte copy of b.wav under the photo's name.
    EXPECT_EQ(bytesOf(audio("00001.wav")), bytesOf(dir.filePath("b.wav")));
}

TEST_F(AddAudioTest, EveryWayOfChoosingATabShowsItsSource) {
    // Each way steps one tab to the right or to the left.
    struct Way {
        const char* what;
        std::function<void(QTabBar*, int step)> step;
    };
    // Three ways to step: clicking the neighbouring tab, the arrow keys on the focused bar, and
    // one wheel notch over it.
    const Way ways[] = {
        {"click", [](QTabBar* tabs, int step) {
             // Clicks the tab one place to the right or left of the current one.
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->currentIndex() + step).center());
         }},
        {"arrow keys", [](QTabBar* tabs, int step) {
             tabs->setFocus();
             QTest::keyClick(tabs, step > 0 ? Qt::Key_Right : Qt::Key_Left);
         }},
        {"wheel", [](QTabBar* tabs, int step) {
             const QPointF at = tabs->rect().center();
             // One notch is 120: a negative value (down) steps right and a positive one (up) steps
             // left, as QTabBar moves on a wheel.
             QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, step > 0 ? -120 : 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             // Sent straight to the bar, wherever the pointer is.
             QApplication::sendEvent(tabs, &wheel);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        test::MessageRecorder messages;
        inDialog(editor->Label5, [&](AddAudio& dialog) {
            using Button = TransportBar::Button;
            // Two steps right from the line-in tab reach the file tab.
            way.step(dialog.TabStrip1, 1);
            way.step(dialog.TabStrip1, 1);
            ASSERT_EQ(dialog.TabStrip1->tabText(dialog.TabStrip1->currentIndex()), "Add From File");
            EXPECT_TRUE(dialog.fromFile->isVisible());
            EXPECT_FALSE(dialog.fromMic->isVisible());
            // The mixer buttons belong only to the recording tab.
            EXPECT_FALSE(dialog.Command7->isVisible());
            EXPECT_FALSE(dialog.Command8->isVisible());
            // On the file tab the recorder's bar moves and shrinks, and Record is hidden.
            EXPECT_EQ(dialog.MMControl1->geometry(), twipsToPixels(QRectF(2880, 3400, 2565, 375)));
            EXPECT_FALSE(transport(dialog, Button::Record)->isVisible());
            // No file has been chosen yet, so the recorder holds nothing.
            EXPECT_EQ(dialog.recorder().mode(), MediaDevice::Mode::NotOpen);

            // One step left is the CD tab; a second reaches the line-in tab, where the first
            // layout returns.
            way.step(dialog.TabStrip1, -1);
            ASSERT_EQ(dialog.TabStrip1->tabText(dialog.TabStrip1->currentIndex()), "Add From CD Player");
            EXPECT_TRUE(dialog.FromCD->isVisible());
            way.step(dialog.TabStrip1, -1);
            ASSERT_EQ(dialog.TabStrip1->tabText(dialog.TabStrip1->currentIndex()), "Add From Mic. or Line-In");
            EXPECT_TRUE(dialog.fromMic->isVisible());
            EXPECT_FALSE(dialog.FromCD->isVisible());
            EXPECT_FALSE(dialog.fromFile->isVisible());
            EXPECT_TRUE(dialog.Command7->isVisible());
            EXPECT_EQ(dialog.MMControl1->geometry(), twipsToPixels(QRectF(720, 3840, 4335, 375)));
            EXPECT_TRUE(transport(dialog, Button::Record)->isEnabled());
        });
        EXPECT_TRUE(messages.messages.empty());
    }
}

TEST_F(AddAudioTest, AFileThatIsNoSoundIsRefusedAndTheOldSoundStays) {
    QTemporaryDir dir;
    QByteArray tone;
    {
        // A real 500 ms wave, whose first bytes the corrupt file borrows.
        ASSERT_TRUE(test::writeWav(dir.filePath("tone"), 500));
        tone = bytesOf(dir.filePath("tone"));
    }
    // 4 KB of noise from a fixed seed, the same on every run.
    QByteArray noise(4096, '\0');
    quint32 seed = 12345;
    // Each byte is bits 16 to 23 of one step of a linear congruential sequence.
    for (char& byte : noise) byte = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // Each file must be refused when it is opened: a real header start followed by noise, no bytes
    // at all, text, a sample rate of zero, fields too large to use, and noise named as MIDI.
    const Bad bad[] = {
        {"corrupt.wav", tone.left(40) + noise},
        {"empty.wav", QByteArray()},
        {"text.wav", "These are not the sounds you are looking for.\n"},
        {"rate0.wav", waveHeader(1, 1, 0, 16, 8000) + QByteArray(8000, '\0')},
        {"huge.wav", waveHeader(1, 65535, 4000000000u, 65535, 8000) + QByteArray(8000, '\0')},
        {"noise.mid", noise},
    };
    // The photo's existing sound, which every refusal must leave unchanged byte for byte.
    ASSERT_TRUE(writeWave(audio("00001.wav"), silence(kLow, 2)));
    const QByteArray old = bytesOf(audio("00001.wav"));
    const QString caption = editor->Label5->text();
    for (const Bad& file : bad) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(writeBytes(dir.filePath(file.name), file.bytes));
        test::MessageRecorder messages;
        inDialog(editor->Label5, [&](AddAudio& dialog) {
            chooseFile(dialog, dir.path(), file.name);
            // The recorder says why it cannot open the file, and Attach says it again.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.messages.empty(); }, 15000));
            EXPECT_FALSE(dialog.recorder().isOpen());
            // Attach is tried anyway, and it refuses.
            click(dialog.Command1);
            EXPECT_TRUE(dialog.isVisible());
        });
        // Two messages: the recorder's reason, which names the file, then Attach's, which repeats
        // it and adds a closing line.
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_TRUE(messages.messages[0].text.contains(file.name)) << messages.messages[0].text.toStdString();
        EXPECT_EQ(messages.messages[1].text, messages.messages[0].text + "\n\nThe file was not attached.");
        EXPECT_EQ(messages.messages[1].icon, MessageIcon::Warning);
        EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
        EXPECT_EQ(bytesOf(audio("00001.wav")), old);
    }
    // The editor's label did not change over all six files.
    EXPECT_EQ(editor->Label5->text(), caption);
}

TEST_F(AddAudioTest, ALargeSoundIsCopiedWithItsProgressAndATooLargeOneIsRefusedFirst) {
    QTemporaryDir dir;
    // Sparse files: the sizes cost nothing to make. Zero samples are silence.
    constexpr qint64 kSizable = 24 * 1024 * 1024;
    // 2 GiB, which is 2048 MB, four times the 512 MB limit.
    const qint64 kTooLarge = 2LL * 1024 * 1024 * 1024;
    struct Sound {
        const char* name;
        qint64 size;
    };
    for (const Sound& sound : {Sound{"sizable.wav", kSizable}, Sound{"huge.wav", kTooLarge}}) {
        QFile file(dir.filePath(sound.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A 44-byte header that declares the rest of the size as samples; 24 MiB − 44 and 2 GiB −
        // 44 both fit in 32 bits.
        ASSERT_EQ(file.write(waveHeader(1, 2, 22050, 16, static_cast<quint32>(sound.size - 44))), 44);
        // Extended to the full size without writing, so the rest reads back as zeros.
        ASSERT_TRUE(file.resize(sound.size));
    }
    ASSERT_TRUE(writeWave(audio("00001.wav"), silence(kLow, 2)));
    const QByteArray old = bytesOf(audio("00001.wav"));
    {
        test::MessageRecorder messages;
        ProgressShown progress;
        inDialog(editor->Label5, [&](AddAudio& dialog) {
            chooseFile(dialog, dir.path(), "huge.wav");
            // 2147483648 bytes / 1024 = 2097152k.
            EXPECT_EQ(dialog.Label1->text(), "File Size: 2097152k");
            EXPECT_FALSE(dialog.recorder().isOpen());  // never read to be played
            // Attach refuses the file by its size before any copy, so no progress window shows.
            click(dialog.Command1);
            EXPECT_TRUE(dialog.isVisible());
        });
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[0].text, "huge.wav is 2048 MB: a sound larger than 512 MB cannot be attached.");
        EXPECT_EQ(messages.messages[1].text, messages.messages[0].text + "\n\nThe file was not attached.");
        EXPECT_TRUE(progress.captions.isEmpty());
        EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
        EXPECT_EQ(bytesOf(audio("00001.wav")), old);
    }
    test::MessageRecorder messages;
    ProgressShown progress;
    inDialog(editor->Label5, [&](AddAudio& dialog) {
        chooseFile(dialog, dir.path(), "sizable.wav");
        // The sizable file is opened for playing before the attach.
        ASSERT_TRUE(soundOpened(dialog));
        EXPECT_TRUE(dialog.recorder().isOpen());
        {
            const test::FileSizeLimit full(kSizable / 2);  // the disk fills halfway through the copy
            // The copy fails partway through and is reported.
            click(dialog.Command1);
        }
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(sounds(), QStringList({"00001.wav"}));  // and no part of the copy beside it
        EXPECT_EQ(bytesOf(audio("00001.wav")), old);
        click(dialog.Command1);  // the recorder let the file go for the copy: it opens it again first
        // Up to 15 s for the second copy, made without the limit, to finish and close the dialog.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 15000));
    });
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(messages.messages[0].text.startsWith("Could not copy")) << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.messages[1].text, "Audio File Attached Successfully");
    // One progress window per copy, the failed one included.
    EXPECT_EQ(progress.captions, QStringList({"Copying Audio File, Please Wait", "Copying Audio File, Please Wait"}));
    // Every progress window that was shown is hidden again after both copies.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->objectName() == "Progress" && window->isVisible()) << "closed again";
    EXPECT_EQ(sounds(), QStringList({"00001.wav"}));
    // All 24 MiB arrived: the attached file equals its source.
    EXPECT_EQ(bytesOf(audio("00001.wav")), bytesOf(dir.filePath("sizable.wav")));
}
