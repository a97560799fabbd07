#include "media/add_audio.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "album/sound_store.h"
#include "platform/message_box.h"
#include "platform/multimedia/media_device.h"
#include "platform/multimedia/sound_mixer.h"
#include "platform/multimedia/sound_recorder.h"
#include "platform/multimedia/wave_file.h"
#include "platform/twips.h"
#include "shell/app_context.h"

namespace tresko {

namespace {

const QString kTitle = QStringLiteral("Add Audio");
const QString kFileTab = QStringLiteral("Add From File");
const QRectF kRecorderOnMic(720, 3840, 4335, 375);
const QRectF kRecorderOnFile(2880, 3400, 2565, 375);

QToolButton* transportButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int index) {
    auto* button = makeControl<QToolButton>(parent, name, QRectF(index * 480, 0, 480, 375));
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

}  // namespace

AddAudio::AddAudio(AppContext& context, const QString& tag, std::function<void(bool)> setCaption, QWidget* parent)
    : QDialog(parent), context_(context), tag_(tag), setCaption_(std::move(setCaption)),
      player_(new MediaDevice(this)), recorder_(new SoundRecorder(this)) {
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
    Drive1 = makeControl<QComboBox>(fromFile, "Drive1", QRectF(120, 360, 2415, 315));
    for (const QFileInfo& drive : QDir::drives()) Drive1->addItem(drive.absoluteFilePath());
    Dir1 = makeControl<QListWidget>(fromFile, "Dir1", QRectF(120, 840, 2415, 2340));
    File1 = makeControl<QListWidget>(fromFile, "File1", QRectF(2640, 360, 2550, 2430));
    Label1 = makeCaptioned<QLabel>(fromFile, "Label1", QStringLiteral("File Size: "), QRectF(2640, 3240, 2415, 375));
    Label1->setAlignment(Qt::AlignCenter);
    Frame4 = makeCaptioned<QGroupBox>(fromFile, "Frame4", QString(), QRectF(120, 3480, 5055, 735));
    Command2 = makeCaptioned<QPushButton>(Frame4, "Command2", QStringLiteral("Close"), QRectF(120, 240, 855, 375));
    Command3 = makeCaptioned<QPushButton>(Frame4, "Command3", QStringLiteral("Remove Audio"), QRectF(1680, 240, 1575, 375));
    Command1 = makeCaptioned<QPushButton>(Frame4, "Command1", QStringLiteral("Attach Audio File"), QRectF(3360, 240, 1575, 375));

    fromMic = makeCaptioned<QGroupBox>(this, "fromMic", QStringLiteral("Start Your Recording"), QRectF(240, 600, 5295, 4335));
    FromCD = makeCaptioned<QGroupBox>(fromMic, "FromCD", QStringLiteral("CD Player"), QRectF(240, 1080, 4815, 735));
    FromCD->hide();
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
    frameQuality->setProperty("Tag", QStringLiteral("11"));
    Option1 = makeCaptioned<QRadioButton>(frameQuality, "Option1", QStringLiteral("11,025 Hz, 8 Bit, Mono Smaller File"),
                                          QRectF(240, 240, 1935, 495));
    Option2 = makeCaptioned<QRadioButton>(frameQuality, "Option2", QStringLiteral("22,050 Hz, 16 Bit, Stereo - Larger File"),
                                          QRectF(2400, 240, 1815, 495));
    Option1->setChecked(true);
    Command6 = makeCaptioned<QPushButton>(Frame3, "Command6", QStringLiteral("Close"), QRectF(240, 1800, 975, 375));
    Command5 = makeCaptioned<QPushButton>(Frame3, "Command5", QStringLiteral("Remove Audio"), QRectF(1320, 1800, 1455, 375));
    Command4 = makeCaptioned<QPushButton>(Frame3, "Command4", QStringLiteral("Attach Recording"), QRectF(2880, 1800, 1695, 375));

    Command7 = makeControl<QPushButton>(this, "Command7", QRectF(2280, 960, 615, 615));
    Command7->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    Command7->setToolTip(QStringLiteral("Playback volume"));
    Command8 = makeControl<QPushButton>(this, "Command8", QRectF(3000, 960, 615, 615));
    Command8->setIcon(style()->standardIcon(QStyle::SP_MediaVolumeMuted));
    Command8->setToolTip(QStringLiteral("Recording volume"));
    for (QPushButton* mixer : {Command7, Command8}) mixer->setIconSize(QSize(twipsToPixels(400), twipsToPixels(400)));

    MMControl1 = makeControl<QFrame>(this, "MMControl1", kRecorderOnMic);
    prevButton = transportButton(MMControl1, "Prev", QStyle::SP_MediaSkipBackward, 0);
    playButton = transportButton(MMControl1, "Play", QStyle::SP_MediaPlay, 1);
    pauseButton = transportButton(MMControl1, "Pause", QStyle::SP_MediaPause, 2);
    stopButton = transportButton(MMControl1, "Stop", QStyle::SP_MediaStop, 3);
    recordButton = transportButton(MMControl1, "Record", QStyle::SP_DialogNoButton, 4);
    recordButton->setToolTip(QStringLiteral("Record"));
    MMControl1->raise();

    statusTimer = new QTimer(this);
    statusTimer->setInterval(1000);
    connect(statusTimer, &QTimer::timeout, this, &AddAudio::statusUpdate);
    statusTimer->start();

    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frameQuality->setProperty("Tag", QStringLiteral("11"));
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frameQuality->setProperty("Tag", QStringLiteral("86"));
    });
    connect(TabStrip1, &QTabBar::tabBarClicked, this, &AddAudio::switchTab);
    connect(prevButton, &QToolButton::clicked, player_, [this] { player_->setPosition(0); });
    connect(playButton, &QToolButton::clicked, player_, &MediaDevice::play);
    connect(pauseButton, &QToolButton::clicked, player_, &MediaDevice::pause);
    connect(stopButton, &QToolButton::clicked, this, &AddAudio::stop);
    connect(recordButton, &QToolButton::clicked, this, &AddAudio::record);
    connect(player_, &MediaDevice::done, this, [this] { player_->setPosition(0); });
    connect(recorder_, &SoundRecorder::failed, this, [this](const QString& reason) {
        stop();
        report(reason);
    });
    connect(Drive1, &QComboBox::currentTextChanged, this, &AddAudio::showFolder);
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showFolder(QDir(folder_).absoluteFilePath(item->text())); });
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
    connect(this, &QDialog::finished, this, &AddAudio::closeDevices);

    showFolder(Drive1->currentText());
    openOnTarget();
}

AddAudio::~AddAudio() = default;

std::optional<QString> AddAudio::soundBase() const {
    // The key is read afresh: the opener's row is the target.
    if (tag_ == QLatin1String("picture"))
        return photoSoundBase(context_.data.rsPhotoAlbum.value(QStringLiteral("PictureID")).toString());
    return albumSoundBase(context_.data.rsSubAlbums.value(QStringLiteral("AlbumID")).toInt());
}

void AddAudio::openOnTarget() {
    const auto base = soundBase();
    const QStringList files = base ? SoundStore(context_.paths).files(*base) : QStringList();
    varAudioFile_ = files.isEmpty() ? QString() : QFileInfo(files.first()).fileName();
    Command3->setEnabled(!varAudioFile_.isEmpty());
    Command5->setEnabled(!varAudioFile_.isEmpty());
    if (varAudioFile_.isEmpty()) {
        openDevice(context_.folder.path(QStringLiteral("Audio/8Bit.wav")));
        return;
    }
    openDevice(files.first());
    const qint64 length = heldLength();
    const qint64 bytes = QFileInfo(files.first()).size();
    (bytes / (length + 1) >= 86 ? Option2 : Option1)->setChecked(true);
    showLength(length);
}

void AddAudio::openDevice(const QString& path) {
    recorder_->clear();
    recordedThisVisit_ = false;
    heldFile_ = path;
    player_->open(path);
}

qint64 AddAudio::heldLength() const {
    if (recordedThisVisit_) return recorder_->length();
    if (heldFile_.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        if (const auto wave = readWave(heldFile_)) return wave->format.milliseconds(wave->samples.size());
    }
    return player_->length();
}

void AddAudio::showLength(qint64 milliseconds) {
    const qint64 seconds = milliseconds / 1000;
    lblLength->setText(QStringLiteral("%1 Sec.").arg(seconds));
    lblSize->setText(QStringLiteral("%1k").arg(frameQuality->property("Tag").toString().toLongLong() * seconds));
}

void AddAudio::statusUpdate() {
    if (recorder_->isRecording()) {
        Frame1->setTitle(QStringLiteral("Recording Length"));
        showLength(recorder_->length());
        lblRec->setText(QStringLiteral("Recording"));
        lblRec->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
    } else if (player_->mode() == MediaDevice::Mode::Playing) {
        Frame1->setTitle(QStringLiteral("Position"));
        lblLength->setText(QStringLiteral("%1 Sec.").arg(player_->position() / 1000));
        lblRec->setText(QStringLiteral("Playing"));
        lblRec->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); background: transparent;"));
    } else {
        return;
    }
    lblRec->setVisible(!lblRec->isVisible());
}

void AddAudio::record() {
    player_->close();
    const QString templateFile =
        context_.folder.path(Option1->isChecked() ? QStringLiteral("Audio/8Bit.wav") : QStringLiteral("Audio/16Bit.wav"));
    heldFile_ = templateFile;
    QString error;
    const auto format = readWave(templateFile, &error);
    if (!format) {
        report(error);
        return;
    }
    if (!recorder_->start(format->format, &error)) {
        report(error);
        return;
    }
    recordedThisVisit_ = true;
    statusUpdate();
}

void AddAudio::stop() {
    recorder_->stop();
    player_->stop();
    player_->setPosition(0);
    lblRec->hide();
    Frame1->setTitle(QStringLiteral("Recording Length"));
    showLength(heldLength());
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
        recordButton->setEnabled(false);
        setTwipsGeometry(MMControl1, kRecorderOnFile);
        return;
    }
    fromMic->show();
    Command7->show();
    Command8->show();
    FromCD->setVisible(index == 1);
    recordButton->setEnabled(true);
    setTwipsGeometry(MMControl1, kRecorderOnMic);
    const auto base = soundBase();
    const QStringList files = base && !varAudioFile_.isEmpty() ? SoundStore(context_.paths).files(*base) : QStringList();
    openDevice(files.isEmpty() ? context_.folder.path(QStringLiteral("Audio/8Bit.wav")) : files.first());
}

void AddAudio::showFolder(const QString& folder) {
    const QDir dir(folder);
    folder_ = dir.absolutePath();
    Dir1->clear();
    if (!dir.isRoot()) Dir1->addItem(QStringLiteral(".."));
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    File1->clear();
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive))
            File1->addItem(name);
    }
}

void AddAudio::clickFile() {
    if (!File1->currentItem()) return;
    const QString path = QDir(folder_).filePath(File1->currentItem()->text());
    openDevice(path);
    Label1->setText(QStringLiteral("File Size: %1k").arg(QFileInfo(path).size() / 1024));
}

void AddAudio::attachRecording() {
    // Only a sound recorded in this visit is attached: the sound the recorder opened on may
    // be the target's own file, which the attach would delete before saving from it.
    if (!recordedThisVisit_ || recorder_->length() <= 0) {
        showMessage(this, QStringLiteral("Please Record Wave File"), kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const auto base = soundBase();
    if (!base) return;
    recorder_->stop();
    QString error;
    const QString written = SoundStore(context_.paths).replace(*base, QStringLiteral(".wav"),
        [this](const QString& temporary, QString* error) {
            return recorder_->save(temporary, error) && readWave(temporary, error).has_value();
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
    if (!base) return;
    const QString name = File1->currentItem()->text();
    const QString source = QDir(folder_).filePath(name);
    SoundStore store(context_.paths);
    const QString canonical = QFileInfo(source).canonicalFilePath();
    for (const QString& own : store.files(*base)) {
        // Already the target's sound: attaching it again would delete it first.
        if (QFileInfo(own).canonicalFilePath() == canonical) return;
    }
    player_->close();
    QString error;
    const QString written = store.replace(*base, name.right(4), [&source](const QString& temporary, QString* error) {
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
    if (base && !SoundStore(context_.paths).remove(*base, &error)) {
        report(error);
        return;
    }
    Command3->setEnabled(false);
    Command5->setEnabled(false);
    varAudioFile_.clear();
    openDevice(context_.folder.path(QStringLiteral("Audio/8Bit.wav")));
    showLength(heldLength());
    if (setCaption_) setCaption_(false);
}

void AddAudio::closeAsked(bool stopFirst) {
    if (showMessage(this, QStringLiteral("Are you sure you want to close? Changes will not be saved"),
                    QStringLiteral("Remove Audio"), MessageButtons::OkCancel, MessageIcon::Information)
        != MessageAnswer::Ok)
        return;
    if (stopFirst) stop();
    reject();
}

void AddAudio::closeDevices() {
    recorder_->clear();
    recordedThisVisit_ = false;
    player_->close();
}

void AddAudio::report(const QString& text) {
    showMessage(this, text, kTitle, MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace tresko
