// The Add Audio dialog: records a sound from the microphone or picks a wave or MIDI file
// and gives it to one photo (tag "picture") or to one sub-album (any other tag), or removes
// that sound; the opener's caption follows.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTimer;
class QToolButton;

namespace tresko {

struct AppContext;
class MediaDevice;
class SoundRecorder;

class AddAudio : public QDialog {
    Q_OBJECT

public:
    // setCaption writes the opener's caption: true after an attach, false after a removal.
    AddAudio(AppContext& context, const QString& tag, std::function<void(bool hasSound)> setCaption,
             QWidget* parent = nullptr);
    ~AddAudio() override;

    // The recorder's status update, run by its timer every second.
    void statusUpdate();
    // Browses the file tab to a folder.
    void showFolder(const QString& folder);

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
    QComboBox* Drive1;
    QListWidget* Dir1;
    QListWidget* File1;
    QLabel* Label1;
    QGroupBox* Frame4;
    QPushButton* Command2;  // Close
    QPushButton* Command3;  // Remove Audio
    QPushButton* Command1;  // Attach Audio File
    QPushButton* Command7;  // the playback mixer
    QPushButton* Command8;  // the recording mixer
    QFrame* MMControl1;     // the recorder and player: its transport buttons
    QToolButton* prevButton;
    QToolButton* playButton;
    QToolButton* pauseButton;
    QToolButton* stopButton;
    QToolButton* recordButton;
    QTimer* statusTimer;

private:
    std::optional<QString> soundBase() const;
    void openOnTarget();
    void openDevice(const QString& path);
    qint64 heldLength() const;
    void showLength(qint64 milliseconds);
    void switchTab(int index);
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
    MediaDevice* player_;
    SoundRecorder* recorder_;
    QString varAudioFile_;
    QString folder_;
    QString heldFile_;
    bool recordedThisVisit_ = false;
};

}  // namespace tresko
