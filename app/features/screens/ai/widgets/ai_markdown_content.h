#pragma once
// The text of an assistant reply: Markdown with inline and display formulas on the chat's
// dark style (white 16 px body, the heading table, links in light purple turning gold and
// underlined under the pointer, inline code as a tinted monospace chip), selectable with
// the view's own menu. Formulas pass the formula clean-up first. Links are reported for
// web and mail addresses, "appRoute" targets and targets without a scheme; every other
// scheme stays text.
//
// A tap on a link goes through handleLinkTap: an "appRoute://" target (exactly that case)
// is a path inside the app, followed with the router's go only when the chat may follow
// it; anything else goes to openURL, which opens web and mail addresses only. Neither
// waits or says anything when nothing opens.

#include "platform/text/markdown_view.h"

#include <optional>

namespace kelvra {

class Router;

inline constexpr char kAiAppRoutePrefix[] = "appRoute://";

// The chat's Markdown style sheet.
[[nodiscard]] MarkdownStyle aiMarkdownStyle();
// The path an "appRoute://" target names (prefix removed once, a leading slash added);
// none for any other target.
[[nodiscard]] std::optional<QString> aiAppRoutePath(const QString &target);

class AiMarkdownContent : public MarkdownView {
    Q_OBJECT
public:
    explicit AiMarkdownContent(const QString &text, QWidget *parent = nullptr);

    // Lays out again only when the text differs.
    void setText(const QString &text);

    // What a tap on a link does; context finds the router (the application's when it has none).
    static void handleLinkTap(QWidget *context, const QString &target);
};

} // namespace kelvra
