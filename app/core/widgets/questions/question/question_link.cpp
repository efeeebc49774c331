/*
 * Checks and opens the links of question text, and marks selection areas with a dynamic property
 * that views further down look up.
 */
#include "core/widgets/questions/question/question_link.h"

#include "core/utils/open_url.h"
#include "platform/system/url_rule.h"

#include <QUrl>
#include <QWidget>

namespace kelvra {

namespace {
constexpr const char *kSelectionArea = "_kelvra_question_selection_area";
} // namespace

bool openQuestionLink(const QString &target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Strict mode rejects a malformed address, where Qt's tolerant mode would try to repair it.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || !system::isOpenableUrl(url))
        return false;
    try {
        openURL(trimmed);
        return true;
    } catch (const OpenUrlError &) {
        return false;
    }
}

void markSelectionArea(QWidget *area)
{
    area->setProperty(kSelectionArea, true);
}

bool isUnderSelectionArea(const QWidget *view)
{
    // The walk starts at the parent, so the marked widget is not under itself; a null view gives
    // false.
    for (const QWidget *w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (w->property(kSelectionArea).toBool())
            return true;
    }
    return false;
}

} // namespace kelvra
