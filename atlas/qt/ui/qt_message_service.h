#pragma once

// The message service (atlas/core/ui/message_service.h) with real windows: QMessageBox and
// QInputDialog, modal over the active window. Start-up installs it:
//     InstallMessageService(std::make_shared<QtMessageService>());

#include "atlas/core/ui/message_service.h"

namespace orvane::atlas {

class QtMessageService : public MessageService {
public:
    MessageButton ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> AskText(const InputRequest& request) override;
};

}  // namespace orvane::atlas
