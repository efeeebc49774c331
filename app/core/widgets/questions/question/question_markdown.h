#pragma once
// One Markdown text of a question in the bank's style: no formulas (a "$" in a price stays
// text), single line ends kept, figures as zoomable images, links opened only for web and
// mail addresses. Sizes follow the bank font scale, colours the bank theme.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <optional>

namespace kelvra {

class MarkdownView;
struct MarkdownStyle;

class QuestionMarkdown : public QuestionsThemedView {
    Q_OBJECT
public:
    enum class Sheet { Body, Source };

    QuestionMarkdown(QString text, std::optional<qreal> fontSize = std::nullopt, bool selectable = true,
                     std::optional<int> imageHeight = std::nullopt, QWidget *parent = nullptr);

    // The source-line form: muted italic text at its own size.
    void setSheet(Sheet sheet);

    [[nodiscard]] MarkdownView *view() const { return m_view; }
    [[nodiscard]] qreal scaledSize() const;

    static constexpr qreal kDefaultSize = 16;
    static constexpr qreal kSourceSize = 12;

protected:
    void themeChanged() override;
    bool event(QEvent *event) override;

private:
    void applySelectable();
    [[nodiscard]] bool insideAlternative() const;

    QString m_text;
    std::optional<qreal> m_fontSize;
    bool m_selectable;
    std::optional<int> m_imageHeight;
    Sheet m_sheet = Sheet::Body;
    MarkdownView *m_view;
};

} // namespace kelvra
