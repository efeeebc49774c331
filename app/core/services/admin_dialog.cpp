/*
 * Turns the backend's JSON into a dialog with its buttons, and the student's choice into the text
 * sent back. Parsing is strict about what the dialog needs and lenient about the rest: a missing
 * required text or primary button drops the whole dialog, while a refused route or secondary
 * button is only left out. Routes are checked while a button is parsed, so a parsed button holds
 * either a route that passed or none.
 */
#include "core/services/admin_dialog.h"

#include <QRegularExpression>

namespace kelvra {

namespace {

// Gives none both for an absent key and for a value of another type, so callers treat a number or
// null like a missing text.
std::optional<QString> dialogText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

QString adminDialogChoiceWire(AdminDialogChoice choice)
{
    switch (choice) {
    case AdminDialogChoice::primary: return QStringLiteral("primary");
    case AdminDialogChoice::secondary: return QStringLiteral("secondary");
    case AdminDialogChoice::dismiss: return QStringLiteral("dismiss");
    }
    return {};
}

bool AdminDialogButton::isSafeRoute(const QString &route)
{
    static const QRegularExpression routeShape(QStringLiteral("^/[A-Za-z0-9/_?=&.%-]*$"));
    // The pattern alone would let "//host" and "/a/../b" through, since it allows slashes and dots
    // anywhere after the first slash; the two extra checks refuse them.
    return route.size() <= kMaxRouteLength && routeShape.match(route).hasMatch() && !route.contains(QLatin1String("//"))
        && !route.contains(QLatin1String(".."));
}

std::optional<AdminDialogButton> AdminDialogButton::fromJson(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto label = dialogText(value, "label");
    if (!label || label->isEmpty())
        return std::nullopt;
    AdminDialogButton button{.label = *label, .route = std::nullopt};
    const auto route = dialogText(value, "route");
    // A missing action compares unequal here. Any failed condition leaves the button with its
    // label and no route.
    if (dialogText(value, "action") == QLatin1String("ROUTER") && route && isSafeRoute(*route))
        button.route = *route;
    return button;
}

std::optional<AdminDialog> AdminDialog::fromJson(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto id = dialogText(value, "id");
    const auto title = dialogText(value, "title");
    const auto body = dialogText(value, "body");
    const auto primary = value.contains("primary") ? AdminDialogButton::fromJson(value["primary"]) : std::nullopt;
    if (!id || !title || !body || !primary)
        return std::nullopt;
    AdminDialog dialog{.id = *id, .title = *title, .body = *body, .force = false, .primary = *primary, .secondary = std::nullopt};
    const auto force = value.find("force");
    dialog.force = force != value.end() && force->is_boolean() && force->get<bool>();
    const auto count = value.find("button_count");
    // Only the number 2 (2 or 2.0), never the text "2".
    if (count != value.end() && count->is_number() && count->get<double>() == 2 && value.contains("secondary"))
        dialog.secondary = AdminDialogButton::fromJson(value["secondary"]);
    return dialog;
}

} // namespace kelvra
