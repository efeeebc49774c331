#pragma once
// The AI host's settings document as the app reads it: the quality levels offered, the
// default level and the student's own configuration; and the result of saving that
// configuration. Readers raise AiRecordError for a value of the wrong JSON type.

#include "core/models/ai_record_json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct AiQualityLevel {
    QString id;
    QString label;
    QString description;

    [[nodiscard]] static AiQualityLevel fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
    // "auto", "fast", "balanced", "deep", in that order.
    [[nodiscard]] static const QList<AiQualityLevel> &builtIn();
    friend bool operator==(const AiQualityLevel &, const AiQualityLevel &) = default;
};

struct AiUserConfig {
    bool flLogEnabled = true;
    QStringList grantedPermissions;

    [[nodiscard]] static AiUserConfig fromJson(const Json &json);
    // {"flLogEnabled"} only: permissions change through grant and revoke alone.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] AiUserConfig copyWith(bool newFlLogEnabled) const { return {newFlLogEnabled, grantedPermissions}; }
    friend bool operator==(const AiUserConfig &, const AiUserConfig &) = default;
};

struct AiSettings {
    QList<AiQualityLevel> qualityLevels;
    QString defaultQuality = QStringLiteral("auto");
    std::optional<AiUserConfig> userConfig;

    [[nodiscard]] static AiSettings fromJson(const Json &json);
};

struct AiConfigSaveResult {
    std::optional<AiUserConfig> userConfig; // none when the save failed
    bool blocked = false;                   // the host refused it with 403
};

} // namespace kelvra
