// The way into the e-mail window: the viewer's E-Mail button.
#pragma once

namespace tresko {

struct AppContext;

// Offers the e-mail window to the viewer.
void wireSendMail(AppContext& context);

}  // namespace tresko
