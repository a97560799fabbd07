/*
 * Shows the Add From File dialog modally over parent, handing it onClose before it runs.
 */
#include "editing/add_from_file_openers.h"

#include "editing/add_from_file.h"

namespace tresko {

void addFromFile(AppContext& context, QWidget* parent, const std::function<void()>& onClose) {
    PickaPic dialog(context, parent);
    dialog.setOnClose(onClose);
    dialog.exec();
}

}  // namespace tresko
