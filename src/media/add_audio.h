// The Add Audio dialog: records a sound from the microphone or picks a wave or MIDI file
// and gives it to one photo (tag "picture") or to one sub-album (any other tag), or removes
// that sound; the opener's caption follows.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "platform/transport_bar.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace tresko {

struct AppContext;
class DriveList;
class FileList;
class FolderList;
class CdPlayer;
class MediaDevice;

class AddAudio : public QDialog {
    Q_OBJECT

public:
    // setCaption writes the opener's caption: true after an attach, false after a removal.
    AddAudio(AppContext& context, const QString& tag, std::function<void(bool hasSound)> setCaption,
             QWidget* parent = nullptr);
    ~AddAudio() override;

    // The recorder's status update, run by the device every second.
    void statusUpdate();
    // Browses the file tab to a folder.
    void showFolder(const QString& folder);
    // The recorder and player of the target's sound, and the CD player.
    MediaDevice& recorder() { return *device_; }
    CdPlayer& cdPlayer() { return *cdPlayer_; }

    QTabBar* TabStrip1;
    QGroupBox* fromMic;
    QGroupBox* FromCD;
    QGroupBox* Frame1;
    QLabel* lblLength;
    QGroupBox* Frame2;
    QLabel* lblSize;
    QLabel* lblRec;
    QGroupBox* Frame3;
    QGroupBox* frameQuality;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* Command6;  // Close
    QPushButton* Command5;  // Remove Audio
    QPushButton* Command4;  // Attach Recording
    QGroupBox* fromFile;
    DriveList* Drive1;
    FolderList* Dir1;
    FileList* File1;
    QLabel* Label1;
    QGroupBox* Frame4;
    QPushButton* Command2;  // Close
    QPushButton* Command3;  // Remove Audio
    QPushButton* Command1;  // Attach Audio File
    QPushButton* Command7;  // the playback mixer
    QPushButton* Command8;  // the recording mixer
    TransportBar* MMControl1;  // the recorder and player's transport buttons
    TransportBar* MMControl2;  // the CD player's

private:
    std::optional<QString> soundBase() const;
    // The wave file whose format a recording takes: 22,050 Hz 16-bit stereo, or 11,025 Hz 8-bit mono.
    QString recordingTemplate(bool highQuality) const;
    // Why there is nothing to attach a sound to: the opener's row names no photo or sub-album.
    QString noTarget() const;
    void openOnTarget();
    // Opens the recorder on a sound; `whenOpen`, if given, runs with its length once known.
    void openDevice(const QString& path, std::function<void(qint64 length)> whenOpen = {});
    void showLength(qint64 milliseconds);
    void switchTab(int index);
    void showDeviceMode();
    void openCd();
    void showCdMode();
    void cdTransport(TransportBar::Button which);
    void transport(TransportBar::Button which);
    void record();
    void stop();
    void clickFile();
    void attachRecording();
    void attachFile();
    void removeAudio();
    void closeAsked(bool stopFirst);
    void closeDevices();
    void report(const QString& text);

    AppContext& context_;
    QString tag_;
    std::function<void(bool)> setCaption_;
    MediaDevice* device_;
    CdPlayer* cdPlayer_;
    QString varAudioFile_;
    std::function<void(qint64 length)> whenOpen_;
};

}  // namespace tresko
