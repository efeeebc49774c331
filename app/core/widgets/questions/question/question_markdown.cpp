#include "core/widgets/questions/question/question_markdown.h"

#include "core/widgets/zoomable_image.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/alternative_item.h"
#include "core/widgets/questions/question/question_link.h"
#include "core/widgets/questions/question/question_markdown_style.h"
#include "platform/text/markdown_view.h"

#include <QEvent>
#include <QVBoxLayout>

namespace kelvra {

QuestionMarkdown::QuestionMarkdown(QString text, std::optional<qreal> fontSize, bool selectable,
                                   std::optional<int> imageHeight, QWidget *parent)
    : QuestionsThemedView(parent),
      m_text(std::move(text)),
      m_fontSize(fontSize),
      m_selectable(selectable),
      m_imageHeight(imageHeight),
      m_view(new MarkdownView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_view->setMathEnabled(false);
    MarkdownRenderOptions options;
    options.softBreaksAsLineBreaks = true;
    m_view->setRenderOptions(options);
    const std::optional<int> height = m_imageHeight;
    m_view->setImageBuilder([height](const QString &url, const QString &, QWidget *parent) -> QWidget * {
        return new ZoomableImage(url, height, true, parent);
    });
    connect(m_view, &MarkdownView::linkActivated, this, [](const QString &target) { (void)openQuestionLink(target); });
    // The style first, so the text is built and laid out once, in its own style.
    themeChanged();
    m_view->setMarkdown(m_text);
    applySelectable();
}

qreal QuestionMarkdown::scaledSize() const
{
    const qreal base = m_sheet == Sheet::Source ? kSourceSize : m_fontSize.value_or(kDefaultSize);
    return notifier().scaledFont(base);
}

void QuestionMarkdown::setSheet(Sheet sheet)
{
    m_sheet = sheet;
    themeChanged();
}

void QuestionMarkdown::themeChanged()
{
    const QuestionsDisplayNotifier &n = notifier();
    m_view->setMarkdownStyle(m_sheet == Sheet::Source ? buildQuestionSourceStyle(n, scaledSize())
                                                      : buildQuestionMarkdownStyle(n, scaledSize()));
    updateGeometry();
}

void QuestionMarkdown::applySelectable()
{
    // Inside the card's selection area the area does the selecting; in this toolkit that
    // is each text's own selection, so the text stays selectable there. An alternative's
    // text is not: a click anywhere on the alternative answers, not only on its letter.
    m_view->setSelectable(!insideAlternative() && (m_selectable || isUnderSelectionArea(this)));
}

bool QuestionMarkdown::insideAlternative() const
{
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const AlternativeItem *>(w))
            return true;
    return false;
}

bool QuestionMarkdown::event(QEvent *event)
{
    const bool handled = QuestionsThemedView::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        applySelectable();
    return handled;
}

} // namespace kelvra

#include "moc_question_markdown.cpp"
