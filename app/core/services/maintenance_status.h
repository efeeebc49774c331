#pragma once
// The edge status document: at most one window that takes the whole application down and
// at most one window per feature. Pure records: every predicate takes the instant to test;
// the maintenance service supplies its skew-corrected "now".

#include "core/services/maintenance_feature.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kelvra {

// A document whose valid window carries a text field of another JSON type: unreadable,
// told apart from a rejected document (which reads as none).
class MaintenanceDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MaintenanceWindow {
    QString id;
    QDateTime startsAt; // UTC
    QDateTime endsAt;   // UTC
    std::optional<QDateTime> noticeFrom; // before it the window is not announced
    QString title;
    QString summary;
    std::optional<QString> bodyMd; // exactly as received
    QString contactEmail;

    // None for a value that is not an object or lacks a non-null "id" or a parsable
    // "starts_at" or "ends_at". Throws MaintenanceDocumentError for a text field of
    // another type in an otherwise valid window.
    [[nodiscard]] static std::optional<MaintenanceWindow> fromJson(const Json &value);
    // All eight keys, times as UTC ISO-8601, null for an absent notice start or body.
    [[nodiscard]] Json toJson() const;

    // Start included, end excluded.
    [[nodiscard]] bool isActiveAt(const QDateTime &t) const { return t >= startsAt && t < endsAt; }
    [[nodiscard]] bool isUpcomingAt(const QDateTime &t) const { return t < startsAt; }
    [[nodiscard]] std::chrono::milliseconds timeUntilStart(const QDateTime &t) const;
    [[nodiscard]] std::chrono::milliseconds timeUntilEnd(const QDateTime &t) const;

    // The same window: id, start and end; the texts and notice start do not count.
    friend bool operator==(const MaintenanceWindow &a, const MaintenanceWindow &b)
    {
        return a.id == b.id && a.startsAt == b.startsAt && a.endsAt == b.endsAt;
    }
};

class MaintenanceStatus {
public:
    using FeatureWindows = QList<std::pair<MaintenanceFeature, MaintenanceWindow>>;

    MaintenanceStatus() = default;
    MaintenanceStatus(QDateTime now, std::optional<MaintenanceWindow> full, FeatureWindows features)
        : m_now(std::move(now)), m_full(std::move(full)), m_features(std::move(features))
    {
    }

    // None when the document is rejected (not an object, "v" not the number 1, "now"
    // missing or unparsable). Throws MaintenanceDocumentError for a wrongly typed text
    // field of a valid window. Keys it does not know are ignored.
    [[nodiscard]] static std::optional<MaintenanceStatus> fromJson(const Json &document);
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] const QDateTime &now() const { return m_now; }
    [[nodiscard]] const std::optional<MaintenanceWindow> &full() const { return m_full; }
    // In the order of the document's keys.
    [[nodiscard]] const FeatureWindows &features() const { return m_features; }
    [[nodiscard]] std::optional<MaintenanceWindow> featureWindow(MaintenanceFeature feature) const;

    [[nodiscard]] bool isEmpty() const { return !m_full && m_features.isEmpty(); }
    // Every distinct window once (by id): the full window first, then the features' in order.
    [[nodiscard]] QList<MaintenanceWindow> allWindows() const;
    [[nodiscard]] bool isFullyDownAt(const QDateTime &t) const { return m_full && m_full->isActiveAt(t); }
    // The full window when active at t; else the feature's window when one is given and
    // active at t; else none.
    [[nodiscard]] std::optional<MaintenanceWindow> blockingWindow(std::optional<MaintenanceFeature> feature,
                                                                  const QDateTime &t) const;
    [[nodiscard]] bool isFeatureDownAt(MaintenanceFeature feature, const QDateTime &t) const
    {
        return blockingWindow(feature, t).has_value();
    }
    // The features a window covers: all of them for the full window's id, else those whose
    // window has the same id, in document order.
    [[nodiscard]] QList<MaintenanceFeature> featuresOf(const MaintenanceWindow &window) const;

private:
    QDateTime m_now;
    std::optional<MaintenanceWindow> m_full;
    FeatureWindows m_features;
};

} // namespace kelvra
