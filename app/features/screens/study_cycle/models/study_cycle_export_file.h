#pragma once
// The cycle-file document that the exchange code builds and reads. The cycle service
// hands it to the engine unchanged (import and library submission), so this form holds
// the document object as it stands.

#include "platform/json/json.h"

namespace kelvra {

struct StudyCycleExportFile {
    Json document = Json::object();

    [[nodiscard]] static StudyCycleExportFile fromJson(Json object) { return {std::move(object)}; }
    [[nodiscard]] const Json &toJson() const { return document; }
};

} // namespace kelvra
