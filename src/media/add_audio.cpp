/*
 * Attaches a sound to the current photo or sub-album; tag_ "picture" picks the photo, any other
 * tag the sub-album. Three tabs share the dialog. The microphone tab records through one
 * MediaDevice, and the same device plays through MMControl1. The CD tab shows the microphone frame
 * plus a CdPlayer transport. The file tab lists wave and midi files. Opening a sound is
 * asynchronous: openDevice stores a one-shot whenOpen_ callback, which the device's opened signal
 * consumes with the length and refused discards. Attaching goes through SoundStore::replace with a
 * callback that writes a temporary file; success calls setCaption_(true) and accepts, removal
 * calls setCaption_(false), and every way of closing the dialog closes both devices.
 */
#include "media/add_audio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>

#include "album/sound_store.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "platform/folder_list.h"
#include "platform/message_box.h"
#include "platform/multimedia/cd_player.h"
#include "platform/multimedia/media_device.h"
#include "platform/multimedia/sound_mixer.h"
#include "platform/multimedia/wave_file.h"
#include "platform/twips.h"
#include "shell/app_context.h"

namespace tresko {

namespace {

// switchTab compares the clicked tab's text with kFileTab to recognise the file tab.
const QString kTitle = QStringLiteral("Add Audio");
const QString kFileTab = QStringLiteral("Add From File");
// MMControl1 is moved between these twips rectangles by switchTab: the wide spot under the
// recording frame, or beside the file list.
const QRectF kRecorderOnMic(720, 3840, 4335, 375);
const QRectF kRecorderOnFile(2880, 3400, 2565, 375);

// The recording mixer's picture: a microphone on its stand.
QIcon microphoneIcon(int size) {
    // The drawing uses a 16-unit grid scaled by u; a 32-pixel icon gives u = 2.
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double u = size / 16.0;
    painter.setPen(QPen(QColor(60, 60, 60), 1.2 * u, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRoundedRect(QRectF(6 * u, 1 * u, 4 * u, 8 * u), 2 * u, 2 * u);
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 180° and sweeps 180°, which draws
    // the lower half as the microphone's cradle.
    painter.drawArc(QRectF(4 * u, 4 * u, 8 * u, 7.5 * u), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(8 * u, 11.5 * u), QPointF(8 * u, 14 * u));
    painter.drawLine(QPointF(5.5 * u, 14.5 * u), QPointF(10.5 * u, 14.5 * u));
    return QIcon(picture);
}

}  // namespace

AddAudio::AddAudio(AppContext& context, const QString& tag, std::function<void(bool)> setCaption, QWidget* parent)
    : QDialog(parent), context_(context), tag_(tag), setCaption_(std::move(setCaption)),
      device_(new MediaDevice(this)), cdPlayer_(new CdPlayer(this)) {
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(true);
    resize(twipsToPixels(5775), twipsToPixels(5145));

    TabStrip1 = makeControl<QTabBar>(this, "TabStrip1", QRectF(120, 120, 5535, 495));
    for (const char* caption : {"Add From Mic. or Line-In", "Add From CD Player", "Add From File"})
        TabStrip1->addTab(QString::fromLatin1(caption));

    fromFile = makeCaptioned<QGroupBox>(this, "fromFile", QStringLiteral("Select wave or midi file to be attached"),
                                        QRectF(240, 600, 5295, 4335));
    fromFile->hide();
    Drive1 = makeControl<DriveList>(fromFile, "Drive1", QRectF(120, 360, 2415, 315));
    Dir1 = makeControl<FolderList>(fromFile, "Dir1", QRectF(120, 840, 2415, 2340));
    File1 = makeControl<FileList>(fromFile, "File1", QRectF(2640, 360, 2550, 2430));
    File1->setPatterns({QStringLiteral("*.wav"), QStringLiteral("*.mid")});
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1 = makeCaptioned<QLabel>(fromFile, "Label1", QStringLiteral("File Size: "), QRectF(2640, 3240, 2415, 375));
    Label1->setAlignment(Qt::AlignCenter);
    Frame4 = makeCaptioned<QGroupBox>(fromFile, "Frame4", QString(), QRectF(120, 3480, 5055, 735));
    Command2 = makeCaptioned<QPushButton>(Frame4, "Command2", QStringLiteral("Close"), QRectF(120, 240, 855, 375));
    Command3 = makeCaptioned<QPushButton>(Frame4, "Command3", QStringLiteral("Remove Audio"), QRectF(1680, 240, 1575, 375));
    Command1 = makeCaptioned<QPushButton>(Frame4, "Command1", QStringLiteral("Attach Audio File"), QRectF(3360, 240, 1575, 375));

    fromMic = makeCaptioned<QGroupBox>(this, "fromMic", QStringLiteral("Start Your Recording"), QRectF(240, 600, 5295, 4335));
    FromCD = makeCaptioned<QGroupBox>(fromMic, "FromCD", QStringLiteral("CD Player"), QRectF(240, 1080, 4815, 735));
    FromCD->hide();
    MMControl2 = new TransportBar(FromCD, "MMControl2", QRectF(240, 240, 4335, 330),
                                  {TransportBar::Button::Previous, TransportBar::Button::Play, TransportBar::Button::Pause,
                                   TransportBar::Button::Stop, TransportBar::Button::Next});
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(shownPoints(9.75));
    Frame1 = makeCaptioned<QGroupBox>(fromMic, "Frame1", QStringLiteral("Recording Length"), QRectF(240, 360, 1575, 615));
    lblLength = makeCaptioned<QLabel>(Frame1, "lblLength", QStringLiteral("0 Sec."), QRectF(120, 240, 1335, 255));
    Frame2 = makeCaptioned<QGroupBox>(fromMic, "Frame2", QStringLiteral("Aprox. File Size"), QRectF(3600, 360, 1455, 615));
    lblSize = makeCaptioned<QLabel>(Frame2, "lblSize", QStringLiteral("0k"), QRectF(120, 240, 1215, 255));
    lblRec = makeCaptioned<QLabel>(fromMic, "lblRec", QStringLiteral("Recording"), QRectF(1920, 105, 1575, 255));
    lblRec->hide();
    for (QLabel* label : {lblLength, lblSize, lblRec}) {
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
    }
    lblRec->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
    Frame3 = makeCaptioned<QGroupBox>(fromMic, "Frame3", QStringLiteral("Record Audio"), QRectF(240, 1920, 4815, 2295));
    frameQuality = makeCaptioned<QGroupBox>(Frame3, "frameQuality", QStringLiteral("Quality"), QRectF(240, 360, 4335, 855));
    // Tag holds the factor that showLength multiplies by the seconds to estimate kilobytes: "11"
    // for the mono option and "86" for the stereo one. For example, 10 seconds at "86" shows
    // "860k".
    frameQuality->setProperty("Tag", QStringLiteral("11"));
    // An option button wraps no caption itself: the breaks fall where the two-line boxes want them.
    Option1 = makeCaptioned<QRadioButton>(frameQuality, "Option1", QStringLiteral("11,025 Hz, 8 Bit, Mono\nSmaller File"),
                                          QRectF(240, 240, 1935, 495));
    Option2 = makeCaptioned<QRadioButton>(frameQuality, "Option2", QStringLiteral("22,050 Hz, 16 Bit,\nStereo - Larger File"),
                                          QRectF(2400, 240, 1815, 495));
    Option1->setChecked(true);
    Command6 = makeCaptioned<QPushButton>(Frame3, "Command6", QStringLiteral("Close"), QRectF(240, 1800, 975, 375));
    Command5 = makeCaptioned<QPushButton>(Frame3, "Command5", QStringLiteral("Remove Audio"), QRectF(1320, 1800, 1455, 375));
    Command4 = makeCaptioned<QPushButton>(Frame3, "Command4", QStringLiteral("Attach Recording"), QRectF(2880, 1800, 1695, 375));

    Command7 = makeControl<QPushButton>(this, "Command7", QRectF(2280, 960, 615, 615));
    Command7->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    Command7->setToolTip(QStringLiteral("Playback volume"));
    Command8 = makeControl<QPushButton>(this, "Command8", QRectF(3000, 960, 615, 615));
    Command8->setIcon(microphoneIcon(twipsToPixels(400)));
    Command8->setToolTip(QStringLiteral("Recording volume"));
    for (QPushButton* mixer : {Command7, Command8}) mixer->setIconSize(QSize(twipsToPixels(400), twipsToPixels(400)));

    using Button = TransportBar::Button;
    MMControl1 = new TransportBar(this, "MMControl1", kRecorderOnMic,
                                  {Button::Previous, Button::Play, Button::Pause, Button::Stop, Button::Next, Button::Record});
    // MMControl1 overlaps frames created before it, so it is raised to stay on top and clickable.
    MMControl1->raise();

    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frameQuality->setProperty("Tag", QStringLiteral("11"));
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frameQuality->setProperty("Tag", QStringLiteral("86"));
    });
    connect(TabStrip1, &QTabBar::tabBarClicked, this, &AddAudio::switchTab);
    connect(MMControl1, &TransportBar::clicked, this, &AddAudio::transport);
    connect(MMControl2, &TransportBar::clicked, this, &AddAudio::cdTransport);
    connect(cdPlayer_, &CdPlayer::modeChanged, this, &AddAudio::showCdMode);
    connect(cdPlayer_, &CdPlayer::failed, this, &AddAudio::report);
    connect(device_, &MediaDevice::modeChanged, this, &AddAudio::showDeviceMode);
    connect(device_, &MediaDevice::statusUpdate, this, &AddAudio::statusUpdate);
    // When a sound finishes, the position goes back to the start, ready to play again.
    connect(device_, &MediaDevice::done, this, [this] { device_->setPosition(0); });
    connect(device_, &MediaDevice::opened, this, [this] {
        // std::exchange empties whenOpen_ before calling it, so each callback runs at most once
        // per open; an unknown length is passed as 0.
        if (auto whenOpen = std::exchange(whenOpen_, nullptr)) whenOpen(device_->length().value_or(0));
    });
    connect(device_, &MediaDevice::refused, this, [this](const QString& reason) {
        // A refused open drops the pending callback, so a later open cannot call it with the wrong
        // sound's length.
        whenOpen_ = nullptr;
        report(reason);
    });
    connect(device_, &MediaDevice::failed, this, [this](const QString& reason) {
        // stop() resets the position and the labels before the failure is shown.
        stop();
        report(reason);
    });
    connect(Drive1, &DriveList::driveChosen, this, [this](const QString& root) {
        Dir1->setRoot(root);
        Dir1->setPath(root);
    });
    // A drive choice resets the folder list, and each folder change refills the file list.
    connect(Dir1, &FolderList::pathChanged, File1, &FileList::setPath);
    connect(File1, &QListWidget::itemClicked, this, &AddAudio::clickFile);
    connect(Command7, &QPushButton::clicked, this, [this] {
        if (!startSoundMixer(MixerControls::Playback))
            showMessage(this, QStringLiteral("System playback mixer could not be found, please run it manualy."), {},
                        MessageButtons::Ok, MessageIcon::Critical);
    });
    connect(Command8, &QPushButton::clicked, this, [this] {
        if (!startSoundMixer(MixerControls::Recording))
            showMessage(this, QStringLiteral("System recording mixer could not be found, please run it manualy."), {},
                        MessageButtons::Ok, MessageIcon::Critical);
    });
    connect(Command4, &QPushButton::clicked, this, &AddAudio::attachRecording);
    connect(Command1, &QPushButton::clicked, this, &AddAudio::attachFile);
    for (QPushButton* remove : {Command5, Command3}) connect(remove, &QPushButton::clicked, this, &AddAudio::removeAudio);
    connect(Command6, &QPushButton::clicked, this, [this] { closeAsked(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeAsked(false); });
    // finished fires on accept, on reject and on the window's close button alike, so both devices
    // are closed on every way out.
    connect(this, &QDialog::finished, this, &AddAudio::closeDevices);

    showFolder(QDir::homePath());
    // The recorder starts on the target's existing sound, or on the low-quality template when
    // there is none.
    openOnTarget();
}

AddAudio::~AddAudio() = default;

// The key is taken from the current row of the recordset that matches tag_; an empty result makes
// the attach methods report noTarget.
std::optional<QString> AddAudio::soundBase() const {
    // The key is read afresh: the opener's row is the target.
    if (tag_ == QLatin1String("picture"))
        return photoSoundBase(context_.data.rsPhotoAlbum.value(QStringLiteral("PictureID")).toString());
    return albumSoundBase(context_.data.rsSubAlbums.value(QStringLiteral("AlbumID")).toInt());
}

// The templates are wave files whose layout record() reads to choose the recording format.
QString AddAudio::recordingTemplate(bool highQuality) const {
    return context_.folder.path(highQuality ? QStringLiteral("Audio/16Bit.wav") : QStringLiteral("Audio/8Bit.wav"));
}

QString AddAudio::noTarget() const {
    return tag_ == QLatin1String("picture") ? QStringLiteral("There is no photo to give the sound to.")
                                            : QStringLiteral("There is no sub-album to give the sound to.");
}

// varAudioFile_ keeps the name of the first existing sound file; both Remove buttons are enabled
// only when one exists.
void AddAudio::openOnTarget() {
    const auto base = soundBase();
    const QStringList files = base ? SoundStore(context_.paths).files(*base) : QStringList();
    varAudioFile_ = files.isEmpty() ? QString() : QFileInfo(files.first()).fileName();
    Command3->setEnabled(!varAudioFile_.isEmpty());
    Command5->setEnabled(!varAudioFile_.isEmpty());
    if (varAudioFile_.isEmpty()) {
        openDevice(recordingTemplate(false));
        return;
    }
    const qint64 bytes = QFileInfo(files.first()).size();
    openDevice(files.first(), [this, bytes](qint64 length) {
        (bytes / (length + 1) >= 86 ? Option2 : Option1)->setChecked(true);
        showLength(length);
    });
}

void AddAudio::openDevice(const QString& path, std::function<void(qint64 length)> whenOpen) {
    whenOpen_ = std::move(whenOpen);
    device_->open(path);
}

void AddAudio::showLength(qint64 milliseconds) {
    // Seconds are truncated; 12,900 ms shows "12 Sec." and, at factor 11, "132k".
    const qint64 seconds = milliseconds / 1000;
    lblLength->setText(QStringLiteral("%1 Sec.").arg(seconds));
    lblSize->setText(QStringLiteral("%1k").arg(frameQuality->property("Tag").toString().toLongLong() * seconds));
}

void AddAudio::statusUpdate() {
    switch (device_->mode()) {
    case MediaDevice::Mode::Recording:
        Frame1->setTitle(QStringLiteral("Recording Length"));
        showLength(device_->position());
        lblRec->setText(QStringLiteral("Recording"));
        lblRec->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
        break;
    case MediaDevice::Mode::Playing:
        Frame1->setTitle(QStringLiteral("Position"));
        lblLength->setText(QStringLiteral("%1 Sec.").arg(device_->position() / 1000));
        lblRec->setText(QStringLiteral("Playing"));
        lblRec->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); background: transparent;"));
        break;
    default:
        return;
    }
    // Each status update flips the label's visibility, so "Recording" or "Playing" blinks; other
    // modes return earlier and leave it as it is.
    lblRec->setVisible(!lblRec->isVisible());
}

void AddAudio::showDeviceMode() {
    // A recording template holds nothing worth playing: only Record can act on it.
    const QString file = device_->holdsRecording() ? QString() : device_->fileName();
    const bool onTemplate = file == recordingTemplate(false) || file == recordingTemplate(true);
    MMControl1->showMode(onTemplate ? DeviceMode::NotOpen : device_->mode());
}

void AddAudio::transport(TransportBar::Button which) {
    using Button = TransportBar::Button;
    switch (which) {
    case Button::Previous: device_->setPosition(0); break;
    case Button::Next:
        // Next seeks to the end when the length is known; the label is hidden either way.
        if (const auto length = device_->length()) device_->setPosition(*length);
        lblRec->hide();
        break;
    case Button::Play: device_->play(); break;
    case Button::Pause: device_->pause(); break;
    case Button::Stop: stop(); break;
    case Button::Record: record(); break;
    }
}

void AddAudio::record() {
    // An unchecked Option1 means the high-quality template is used.
    const QString templateFile = recordingTemplate(!Option1->isChecked());
    QString error;
    const auto format = readWaveLayout(templateFile, &error);
    if (!format) {
        report(error);
        return;
    }
    if (!device_->record(format->format, &error)) {
        report(error);
        return;
    }
    statusUpdate();
}

void AddAudio::stop() {
    device_->stop();
    // Stopping also rewinds, so Play starts again from the beginning.
    device_->setPosition(0);
    lblRec->hide();
    Frame1->setTitle(QStringLiteral("Recording Length"));
    // A sound still opening shows its length once it is known.
    if (const auto length = device_->length()) showLength(*length);
}

void AddAudio::switchTab(int index) {
    // A recording in progress is lost: each tab starts on a closed recorder.
    closeDevices();
    FromCD->hide();
    if (TabStrip1->tabText(index) == kFileTab) {
        fromMic->hide();
        Command7->hide();
        Command8->hide();
        fromFile->show();
        // The file tab has no Record button, and the bar moves beside the file list.
        MMControl1->setRecordingAllowed(false);
        setTwipsGeometry(MMControl1, kRecorderOnFile);
        return;
    }
    // The recording frame covers the file frame; ours are see-through, so it goes.
    fromFile->hide();
    fromMic->show();
    Command7->show();
    Command8->show();
    // Index 1 is the CD tab, which adds the CD frame inside the microphone frame.
    if (index == 1) openCd();
    MMControl1->setRecordingAllowed(true);
    setTwipsGeometry(MMControl1, kRecorderOnMic);
    const auto base = soundBase();
    // The attached sound is reopened only while varAudioFile_ names one; otherwise the recorder
    // returns to the template.
    const QStringList files = base && !varAudioFile_.isEmpty() ? SoundStore(context_.paths).files(*base) : QStringList();
    openDevice(files.isEmpty() ? recordingTemplate(false) : files.first());
}

void AddAudio::showFolder(const QString& folder) {
    Drive1->setDriveOf(folder);
    Dir1->setRoot(Drive1->drive());
    Dir1->setPath(folder);
}

void AddAudio::clickFile() {
    const QString path = File1->filePath(File1->currentRow());
    if (path.isEmpty()) return;
    openDevice(path);
    // The size is shown in whole kilobytes of 1024 bytes.
    Label1->setText(QStringLiteral("File Size: %1k").arg(QFileInfo(path).size() / 1024));
}

void AddAudio::attachRecording() {
    // Only a sound recorded in this visit is attached: the sound the recorder opened on may
    // be the target's own file, which the attach would delete before saving from it.
    if (!device_->holdsRecording() || device_->length() <= 0) {
        showMessage(this, QStringLiteral("Please Record Wave File"), kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const auto base = soundBase();
    if (!base) {
        report(noTarget());
        return;
    }
    // A recording still running is stopped first, so the saved file holds a finished recording.
    if (device_->mode() == MediaDevice::Mode::Recording) stop();
    QString error;
    const QString written = SoundStore(context_.paths).replace(*base, QStringLiteral(".wav"),
        [this](const QString& temporary, QString* error) {
            // The temporary file is accepted only if the recording saves and then reads back as a
            // wave layout; replace returns an empty path on failure, with the reason in error.
            return device_->saveRecording(temporary, error) && readWaveLayout(temporary, error).has_value();
        }, &error);
    if (written.isEmpty()) {
        report(error);
        return;
    }
    if (setCaption_) setCaption_(true);
    showMessage(this, QStringLiteral("Recorded Wave File Attached Successfully"), kTitle);
    accept();
}

void AddAudio::attachFile() {
    if (!File1->currentItem() || File1->currentItem()->text().isEmpty()) {
        showMessage(this, QStringLiteral("Please Select Audio File"), kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const auto base = soundBase();
    if (!base) {
        report(noTarget());
        return;
    }
    const QString name = File1->currentItem()->text();
    const QString source = File1->filePath(File1->currentRow());
    SoundStore store(context_.paths);
    const QString canonical = QFileInfo(source).canonicalFilePath();
    for (const QString& own : store.files(*base)) {
        // Already the target's sound: attaching it again would delete it first.
        if (QFileInfo(own).canonicalFilePath() == canonical) return;
    }
    // Closing the device frees whatever file it had open before the store replaces files.
    device_->close();
    QString error;
    // The extension is the name's last four characters, so "song.mid" is stored as ".mid".
    const QString written = store.replace(*base, name.right(4), [&source](const QString& temporary, QString* error) {
        // QFile::copy will not overwrite an existing file, so any leftover temporary is removed
        // first.
        QFile::remove(temporary);
        QFile copy(source);
        if (copy.copy(temporary)) return true;
        *error = QStringLiteral("Could not copy %1: %2").arg(QDir::toNativeSeparators(source), copy.errorString());
        return false;
    }, &error);
    if (written.isEmpty()) {
        report(error);
        return;
    }
    if (setCaption_) setCaption_(true);
    showMessage(this, QStringLiteral("Audio File Attached Successfully"), kTitle);
    accept();
}

void AddAudio::removeAudio() {
    const QString what = tag_ == QLatin1String("picture") ? QStringLiteral("photo") : QStringLiteral("album");
    if (showMessage(this, QStringLiteral("Are you sure you want to remove audio from current %1?").arg(what),
                    QStringLiteral("Remove Audio"), MessageButtons::OkCancel, MessageIcon::Information)
        != MessageAnswer::Ok)
        return;
    closeDevices();
    const auto base = soundBase();
    QString error;
    // With no target, the removal is skipped and the dialog still resets as if the sound had been
    // removed.
    if (base && !SoundStore(context_.paths).remove(*base, &error)) {
        report(error);
        return;
    }
    Command3->setEnabled(false);
    Command5->setEnabled(false);
    varAudioFile_.clear();
    // The recorder goes back to the low-quality template, and its length refreshes the labels.
    openDevice(recordingTemplate(false), [this](qint64 length) { showLength(length); });
    if (setCaption_) setCaption_(false);
}

void AddAudio::closeAsked(bool stopFirst) {
    if (showMessage(this, QStringLiteral("Are you sure you want to close? Changes will not be saved"),
                    QStringLiteral("Remove Audio"), MessageButtons::OkCancel, MessageIcon::Information)
        != MessageAnswer::Ok)
        return;
    // Only the microphone tab's Close stops the recorder before rejecting.
    if (stopFirst) stop();
    reject();
}

void AddAudio::openCd() {
    FromCD->show();
    QString error;
    // A missing drive or disc is said in the player itself: the recorder works on without it.
    MMControl2->setMessage(cdPlayer_->open(context_.audioCdDrive, &error) ? QString() : error);
    showCdMode();
}

void AddAudio::showCdMode() {
    MMControl2->showMode(cdPlayer_->mode());
    // The track display is updated only while a disc is open; otherwise it keeps its last text.
    if (cdPlayer_->isOpen())
        MMControl2->setDisplay(QStringLiteral("Track %1 of %2").arg(cdPlayer_->currentTrack()).arg(cdPlayer_->trackCount()));
}

void AddAudio::cdTransport(TransportBar::Button which) {
    using Button = TransportBar::Button;
    switch (which) {
    case Button::Previous: cdPlayer_->previous(); break;
    case Button::Next: cdPlayer_->next(); break;
    case Button::Play: cdPlayer_->play(); break;
    case Button::Pause: cdPlayer_->pause(); break;
    case Button::Stop: cdPlayer_->stop(); break;
    case Button::Record: break;  // the CD player records nothing
    }
    showCdMode();
}

void AddAudio::closeDevices() {
    device_->close();
    cdPlayer_->close();
}

void AddAudio::report(const QString& text) {
    showMessage(this, text, kTitle, MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace tresko
