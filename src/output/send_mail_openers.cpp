/*
 * Installs the e-mail opener: each call builds a send window for the page and runs it modally
 * until it is closed.
 */
#include "output/send_mail_openers.h"

#include "output/send_mail.h"
#include "shell/app_context.h"

namespace tresko {

void wireSendMail(AppContext& context) {
    context.openers.emailPage = [&context](const ViewerPage& page, QWidget* parent) {
        frmSendMail window(context, page, parent);
        window.exec();
    };
}

}  // namespace tresko
