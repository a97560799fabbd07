/*
 * E-mails a viewer page's photos: the constructor lays out the controls in twips, reads the sender
 * and server settings, and composes the subject, message and attachment list from the page. A send
 * asks for a server if none is set, checks the message, shows the sending panel, has
 * AttachmentPreparer encode the photos, and on its finished signal hands the stored server and
 * message to SmtpClient. Sent, refused and failed replies arrive queued and end the run through
 * finishSending. sending_ guards against a second send and against replies that arrive after a
 * cancel; Cancel and closing stop both workers.
 */
#include "output/send_mail.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "output/mail/shown_reply.h"
#include "platform/db/db_error.h"
#include "platform/message_box.h"
#include "platform/save_or_tell.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/modal_help_frame.h"

namespace tresko {

namespace {

// Titles the message boxes and the settings errors; load replaces the window title with the mail's
// caption.
const QString kTitle = QStringLiteral("E-Mail Photos");

const QString kStandingHelp = QStringLiteral(
    "In order to e-mail your photos you have to be connected to the internet. For more help move your mouse over the "
    "fields above. If you have selected a picture in the viewer, only the selected picture will be e-mailed. if no "
    "picture is selected then all pictures in the current page will be e-mailed");

// Shown by changeServer above the current host, under a dashed rule of 84 characters.
const QString kServerPrompt =
    QStringLiteral("PLEASE ENTER YOUR E-MAIL SERVER ADDRESS:\n") + QString(84, u'-') +
    QStringLiteral("\nYour e-mail server address is usually 'smtp.example.net'. If you are not sure, please contact your "
                   "internet service provider. If you are using Outlook or Outlook Express you can go to 'Tools- "
                   "Accounts' menu and click on 'Properties'. Then click the Servers Tab and copy the content of "
                   "'Outgoing Mail(SMTP)'.");

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRectF& twips, bool bold = false) {
    auto* label = makeCaptioned<QLabel>(parent, name, text, twips);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// A frame whose title is bold, over controls in the window's own font.
void boldTitle(QGroupBox* box) {
    QFont plain = box->font();
    plain.setBold(false);  // said outright, or the controls would take the frame's bold
    QFont bold = plain;
    bold.setBold(true);
    box->setFont(bold);
    for (QWidget* control : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) control->setFont(plain);
}

}  // namespace

frmSendMail::frmSendMail(AppContext& context, const ViewerPage& page, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(context) {
    setObjectName(QStringLiteral("frmSendMail"));
    setWindowTitle(kTitle);
    // The dialog cannot be resized; its size is given in twips like every control.
    setFixedSize(twipsToPixels(6630), twipsToPixels(6585));
    buildControls();
    load(page);
}

void frmSendMail::buildControls() {
    Frame2 = makeCaptioned<QGroupBox>(this, "Frame2", QStringLiteral("Sender:"), QRectF(120, 120, 4695, 975));
    Label5 = caption(Frame2, "Label5", QStringLiteral("Name:"), QRectF(120, 240, 1395, 285));
    Label2 = caption(Frame2, "Label2", QStringLiteral("E-mail address:"), QRectF(120, 600, 1395, 285));
    txtSenderName = makeControl<QLineEdit>(Frame2, "txtSenderName", QRectF(1560, 240, 3015, 285));
    txtSender = makeControl<QLineEdit>(Frame2, "txtSender", QRectF(1560, 600, 3015, 285));
    // Only the sender's fields are capped, at 50 characters; the recipient's are not.
    for (QLineEdit* box : {txtSenderName, txtSender}) box->setMaxLength(50);

    Frame3 = makeCaptioned<QGroupBox>(this, "Frame3", QStringLiteral("Recipient:"), QRectF(120, 1200, 4695, 975));
    Label6 = caption(Frame3, "Label6", QStringLiteral("Name:"), QRectF(120, 240, 1395, 285));
    Label3 = caption(Frame3, "Label3", QStringLiteral("E-mail address:"), QRectF(120, 600, 1395, 285));
    txtRecipientName = makeControl<QLineEdit>(Frame3, "txtRecipientName", QRectF(1560, 240, 3015, 285));
    txtRecipient = makeControl<QLineEdit>(Frame3, "txtRecipient", QRectF(1560, 600, 3015, 285));

    for (QGroupBox* box : {Frame2, Frame3}) boldTitle(box);

    Frame1 = makeCaptioned<QGroupBox>(this, "Frame1", QStringLiteral("E-Mail"), QRectF(120, 2280, 4695, 2775));
    Label4 = caption(Frame1, "Label4", QStringLiteral("Subject:"), QRectF(120, 360, 795, 285), true);
    Label1 = caption(Frame1, "Label1", QStringLiteral("Message:"), QRectF(120, 720, 1395, 240), true);
    txtSubject = makeControl<QLineEdit>(Frame1, "txtSubject", QRectF(960, 360, 3615, 285));
    txtMessage = makeControl<QPlainTextEdit>(Frame1, "txtMessage", QRectF(120, 960, 4455, 1695));
    // No wrapping and both bars always on, so the message is sent with the lines as the user typed
    // them.
    txtMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Help = new ModalHelpFrame(context_.data.rsHelp, this);
    setTwipsGeometry(Help, QRectF(120, 5280, 4695, 1215));

    cmdSend = makeCaptioned<QPushButton>(this, "cmdSend", QStringLiteral("&Send message"), QRectF(5040, 240, 1455, 375));
    Command1 = makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("Change Server"), QRectF(5040, 840, 1455, 255));
    cmdClose = makeCaptioned<QPushButton>(this, "cmdClose", QStringLiteral("Cancel"), QRectF(5040, 1320, 1455, 375));
    // Hidden fields that hold state: the SMTP host as stored, and the photo files to attach.
    txtHost = makeControl<QLineEdit>(this, "txtHost", QRectF(5040, 1800, 1215, 285));
    txtHost->hide();
    lstAttachments = makeControl<QListWidget>(this, "lstAttachments", QRectF(5040, 2280, 1455, 840));
    lstAttachments->hide();

    // The sending panel covers the middle of the form; it stays hidden until
    // showSendingPanel(true).
    Picture1 = makeControl<QFrame>(this, "Picture1", QRectF(1320, 2400, 3975, 1335));
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: rgb(64, 64, 64); } QLabel { color: white; }"));
    Shape1 = makeControl<QFrame>(Picture1, "Shape1", QRectF(120, 120, 3735, 1095));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px solid rgb(0, 255, 0); }"));
    Label7 = caption(Picture1, "Label7", QStringLiteral("Sending Mail, Please Wait..."), QRectF(120, 150, 3735, 330), true);
    Label7->setAlignment(Qt::AlignCenter);
    QFont title = Label7->font();
    title.setPointSizeF(shownPoints(12));
    Label7->setFont(title);
    Label10 = caption(Picture1, "Label10", QString(), QRectF(240, 480, 3615, 225));
    ProgressBar1 = makeControl<QProgressBar>(Picture1, "ProgressBar1", QRectF(240, 720, 3495, 375));
    ProgressBar1->setTextVisible(false);
    Picture1->hide();

    // The preparer is given the Media folder of the application's data folder.
    ImgX1 = new AttachmentPreparer(context_.folder.path(QStringLiteral("Media")), this);
    Winsock1 = new SmtpClient(this);

    // The filter stores each sender field when it loses focus, so the settings are kept without a
    // send.
    for (QLineEdit* box : {txtSenderName, txtSender}) box->installEventFilter(this);
    Help->attach(txtSenderName, QStringLiteral("E-Mail*Sender"));
    Help->attach(txtSender, QStringLiteral("E-Mail*Sender"));
    Help->attach(txtRecipientName, QStringLiteral("E-Mail*Recipient"));
    Help->attach(txtRecipient, QStringLiteral("E-Mail*Recipient"));
    Help->attach(txtSubject, QStringLiteral("E-Mail*Subject"));
    Help->attach(txtMessage, QStringLiteral("E-Mail*Message"));

    connect(cmdSend, &QPushButton::clicked, this, &frmSendMail::send);
    connect(Command1, &QPushButton::clicked, this, &frmSendMail::changeServer);
    connect(cmdClose, &QPushButton::clicked, this, &frmSendMail::reject);
    // Each file resets the bar to its own line count, at least 1 so that a file of no lines gives
    // a proper range instead of a busy bar.
    connect(ImgX1, &AttachmentPreparer::fileStarted, this, [this](const QString& copy, int lines) {
        Label10->setText(QStringLiteral("Preparing File: ") + copy);
        ProgressBar1->setRange(0, std::max(1, lines));
        ProgressBar1->setValue(0);
    });
    connect(ImgX1, &AttachmentPreparer::linesEncoded, ProgressBar1, &QProgressBar::setValue);
    connect(ImgX1, &AttachmentPreparer::finished, this, &frmSendMail::attachmentsReady);
    connect(ImgX1, &AttachmentPreparer::failed, this, &frmSendMail::attachmentsFailed);
    // Queued, so that no message box opens inside the socket's own handling of a reply.
    connect(Winsock1, &SmtpClient::progressed, ProgressBar1, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(Winsock1, &SmtpClient::sent, this, &frmSendMail::sent, Qt::QueuedConnection);
    connect(Winsock1, &SmtpClient::refused, this, &frmSendMail::refused, Qt::QueuedConnection);
    connect(Winsock1, &SmtpClient::failed, this, &frmSendMail::socketFailed, Qt::QueuedConnection);
}

// A settings read failure is reported but does not stop the loading; the mail is still composed
// from the page.
void frmSendMail::load(const ViewerPage& page) {
    try {
        const MailPreferences preferences = readMailPreferences(context_.data.HelpDB);
        txtSenderName->setText(preferences.senderName);
        txtSender->setText(preferences.senderAddress);
        txtHost->setText(preferences.host);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), kTitle, MessageButtons::Ok, MessageIcon::Warning);
    }
    const PageMail mail = composePageMail(page, context_.paths);
    setWindowTitle(mail.caption);
    txtSubject->setText(mail.subject);
    txtMessage->setPlainText(mail.message);
    lstAttachments->addItems(mail.attachments);
    Help->Text1->setPlainText(kStandingHelp);
}

void frmSendMail::modalHelp(const QString& key) {
    Help->modalHelp(key);
}

// Any storage failure is reported by saveOrTell under the dialog's title; the field keeps its text
// either way.
void frmSendMail::store(MailSetting field, const QString& value) {
    saveOrTell(this, QStringLiteral("The e-mail setting"), [&] { storeMailPreference(context_.data.HelpDB, field, value); }, {kTitle});
}

// Stores on each focus-out, even when the text is unchanged; the event is then passed on so focus
// handling goes on as usual.
bool frmSendMail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtSender) store(MailSetting::SenderAddress, txtSender->text());
        else if (watched == txtSenderName) store(MailSetting::SenderName, txtSenderName->text());
    }
    return QDialog::eventFilter(watched, event);
}

// A cancelled or empty answer leaves both the shown host and the stored one as they were.
void frmSendMail::changeServer() {
    const std::optional<QString> answer = askText(this, kServerPrompt, QStringLiteral("Outgoing Email (SMTP)"), txtHost->text());
    if (!answer || answer->isEmpty()) return;
    txtHost->setText(*answer);
    store(MailSetting::Host, *answer);
}

void frmSendMail::send() {
    if (sending_) return;
    // Asks for a server only when none is set; a second check stops the send when the user gave
    // none.
    if (txtHost->text().isEmpty()) changeServer();
    if (txtHost->text().isEmpty()) return;
    const std::optional<MailServer> server = parseMailServer(txtHost->text());
    // A host that does not parse ends as a transfer failure, with its usual message.
    if (!server) return transferFailed();
    MailMessage message{txtSenderName->text(), txtSender->text(), txtRecipientName->text(), txtRecipient->text(),
                        txtSubject->text(),    txtMessage->toPlainText(), {}};
    // The message is checked before any state changes, so a refusal leaves the dialog as it was.
    if (const QString problem = mailMessageProblem(message); !problem.isEmpty()) {
        showMessage(this, problem, kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Kept for attachmentsReady, which runs after the preparer finishes.
    server_ = *server;
    message_ = std::move(message);
    sending_ = true;
    showSendingPanel(true);
    QStringList photos;
    // The attachments come from the hidden list that load filled.
    for (int row = 0; row < lstAttachments->count(); ++row) photos << lstAttachments->item(row)->text();
    ImgX1->start(photos);
}

// Cancel stays enabled while the panel shows, so a running send can be stopped; raising and
// repainting show the panel at once, before the work starts.
void frmSendMail::showSendingPanel(bool shown) {
    cmdSend->setEnabled(!shown);
    Command1->setEnabled(!shown);
    Label10->clear();
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Picture1->setVisible(shown);
    Picture1->raise();
    if (shown) Picture1->repaint();
}

// The encoded blocks complete the stored message, and the bar restarts for the transfer's own
// progress.
void frmSendMail::attachmentsReady(const QByteArray& blocks) {
    message_.attachments = blocks;
    Label10->setText(QStringLiteral("Transfering Data"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Winsock1->send(server_, message_);
}

// Only an encoding failure gets its own box first; every failure then shows the transfer failure
// message.
void frmSendMail::attachmentsFailed(AttachmentPreparer::Failure failure) {
    if (failure == AttachmentPreparer::Failure::Encoding)
        showMessage(this, QStringLiteral("Error Preparing File!"), kTitle, MessageButtons::Ok, MessageIcon::Critical);
    transferFailed();
}

// Stops first, so the panel is gone and the buttons work again when the message box shows.
void frmSendMail::transferFailed() {
    stopSending();
    showMessage(this,
                QStringLiteral("E-mail transfer failed, please make sure you are connected to the internet and that you "
                               "entered the right Email Server"),
                kTitle, MessageButtons::Ok, MessageIcon::Critical);
}

// Cancels both workers whatever stage the send is in, then resets the state and the panel.
void frmSendMail::stopSending() {
    ImgX1->cancel();
    Winsock1->cancel();
    finishSending();
}

void frmSendMail::finishSending() {
    sending_ = false;
    showSendingPanel(false);
}

void frmSendMail::sent() {
    // The server has the message, whatever happened to the window since; the dialogue ends
    // with QUIT on its own.
    finishSending();
    showMessage(this, QStringLiteral("Message sent successfully."), {}, MessageButtons::Ok, MessageIcon::Information);
}

void frmSendMail::refused(const QString& reply) {
    if (!sending_) return;  // cancelled meanwhile
    finishSending();  // the dialogue ends with QUIT on its own
    showMessage(this,
                QStringLiteral("SMTP Error: ") + shownReply(reply) +
                    QStringLiteral(". Please make sure you are connected to the internet."),
                QStringLiteral("SMTP Error"), MessageButtons::Ok, MessageIcon::Information);
}

void frmSendMail::socketFailed(const SocketFailure& failure) {
    if (!sending_) return;  // cancelled meanwhile
    finishSending();  // the connection is closed already
    // The heading carries the error number only when the failure has one.
    const QString heading = failure.number ? QStringLiteral("Winsock Error number %1").arg(*failure.number)
                                           : QStringLiteral("Winsock Error");
    showMessage(this,
                heading + u'\n' + failure.description +
                    QStringLiteral(". Please make sure you are connected to the internet and that you entered the right "
                                   "Email Server."),
                QStringLiteral("Winsock Error"), MessageButtons::Ok, MessageIcon::Warning);
}

// While a send runs, Cancel only stops it and the dialog stays open; otherwise the dialog closes.
void frmSendMail::reject() {
    if (sending_) {
        stopSending();
        return;
    }
    QDialog::reject();
}

// Any run is stopped even when the window closes by its title bar; when nothing runs, this only
// resets the panel.
void frmSendMail::closeEvent(QCloseEvent* event) {
    stopSending();
    QDialog::closeEvent(event);
}

}  // namespace tresko
