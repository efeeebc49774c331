/*
 * Shows one question text by holding a single child view and swapping it when what it was built
 * from changes. The constructor and each theme change go through the same rebuild, which picks the
 * Markdown blocks or the formula view from the options and leaves the current child alone while
 * its build key is unchanged. The text and the options are set only at construction, so in
 * practice the notifier's font scale and text colour decide whether a new view is needed.
 */
#include "core/widgets/questions/question/question_statement.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/math_text_view.h"
#include "core/widgets/questions/question/question_markdown_content.h"
#include "core/widgets/questions/question/question_statement_cache.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace kelvra {

QuestionStatement::QuestionStatement(QString text, Options options, QWidget *parent)
    : QuestionsThemedView(parent), m_text(std::move(text)), m_options(options)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

QString QuestionStatement::withoutImages(const QString &markdown)
{
    // Matches the whole reference, alt text included; the text around it stays, so "See
    // ![fig](a.png) here" keeps both of its spaces.
    static const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)"));
    QString out = markdown;
    return out.remove(image);
}

void QuestionStatement::themeChanged()
{
    rebuild();
}

void QuestionStatement::rebuild()
{
    const QuestionsDisplayNotifier &n = notifier();
    QWidget *next = nullptr;
    QString builtFor;
    if (m_options.isMarkdown) {
        // The Markdown views follow the theme themselves; only the text decides the blocks.
        builtFor = QStringLiteral("md");
        if (m_content && m_builtFor == builtFor)
            return;
        const QString text = m_options.showImages ? m_text : withoutImages(m_text);
        next = new QuestionMarkdownContent(text, m_options.fontSize, m_options.imageHeight, this);
    } else {
        MathTextKey key{m_text,
                        n.scaledFont(m_options.fontSize),
                        m_options.color.value_or(n.textPrimary()).rgba(),
                        m_options.showImages,
                        m_options.imageHeight,
                        m_options.largerInlineMath,
                        m_options.plainFormulas};
        // Size and colour are enough here, as the other key fields come from the fixed text and
        // options.
        builtFor = QStringLiteral("math:%1:%2").arg(key.scaledSize).arg(key.color);
        if (m_content && m_builtFor == builtFor)
            return;
        next = new MathTextView(QuestionStatementCache::instance().get(key), this);
    }
    // Deleting the old view also takes it out of the layout; on the first build the pointer is
    // null and nothing happens.
    delete m_content;
    m_content = next;
    m_builtFor = builtFor;
    layout()->addWidget(next);
    next->show();
    setAccessibleName(m_options.isMarkdown ? m_text : next->accessibleName());
    updateGeometry();
}

} // namespace kelvra

#include "moc_question_statement.cpp"
