// The e-mail window frmSendMail: one plain-text message to one recipient with the photos of
// the viewer's page (or its selected photo) as uuencoded attachments, sent over the window's
// own SMTP dialogue; the sender and the outgoing server are kept in the help database.
#pragma once

#include <QDialog>

#include <optional>

#include "output/mail/attachment_preparer.h"
#include "output/mail/mail_message.h"
#include "output/mail/mail_preferences.h"
#include "output/mail/page_mail.h"
#include "output/mail/smtp_client.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tresko {

struct AppContext;
class ModalHelpFrame;

class frmSendMail : public QDialog {
    Q_OBJECT

public:
    frmSendMail(AppContext& context, const ViewerPage& page, QWidget* parent = nullptr);

    QGroupBox* Frame2;  // "Sender:"
    QLabel* Label5;
    QLabel* Label2;
    QLineEdit* txtSenderName;
    QLineEdit* txtSender;
    QGroupBox* Frame3;  // "Recipient:"
    QLabel* Label6;
    QLabel* Label3;
    QLineEdit* txtRecipientName;
    QLineEdit* txtRecipient;
    QGroupBox* Frame1;  // "E-Mail"
    QLabel* Label4;
    QLabel* Label1;
    QLineEdit* txtSubject;
    QPlainTextEdit* txtMessage;
    ModalHelpFrame* Help;
    QPushButton* cmdSend;
    QPushButton* Command1;  // Change Server
    QPushButton* cmdClose;  // Cancel
    QLineEdit* txtHost;            // hidden: the outgoing server
    QListWidget* lstAttachments;   // hidden: the photo files to attach
    QFrame* Picture1;  // the sending panel
    QFrame* Shape1;
    QLabel* Label7;
    QLabel* Label10;  // what is being done
    QProgressBar* ProgressBar1;
    AttachmentPreparer* ImgX1;  // shrinks, saves and encodes the attachments
    SmtpClient* Winsock1;

    void modalHelp(const QString& key);
    // Asks for the outgoing server and stores a non-empty answer.
    void changeServer();
    // Prepares the attachments and sends the message; the window stays open.
    void send();
    // Stops a send under way: the encoding, the copies, the connection.
    void stopSending();
    bool isSending() const { return sending_; }
    // Cancel (and Esc): stops a send under way, or closes the window.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void load(const ViewerPage& page);
    void store(MailSetting field, const QString& value);
    // The send is over: the panel goes and the buttons come back.
    void finishSending();
    void showSendingPanel(bool shown);
    void attachmentsReady(const QByteArray& blocks);
    void attachmentsFailed(AttachmentPreparer::Failure failure);
    void transferFailed();
    void sent();
    void refused(const QString& reply);
    void socketFailed(const SocketFailure& failure);

    AppContext& context_;
    bool sending_ = false;
    MailServer server_;
    MailMessage message_;
};

}  // namespace tresko
