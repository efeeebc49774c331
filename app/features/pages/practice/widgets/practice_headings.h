#pragma once
// The practice tab's headings and its search entry:
// - PracticeSectionTitle: the Today section label with an optional grey subtitle below.
// - PracticeTitle: "Praticar" over "Tudo pra treinar, num lugar só." (32 large, 28 compact).
// - PracticeSearchField: a pressable box 50 high that looks like a search field and opens
//   the command palette; with the hint flag it ends with the key cap "Ctrl K".

#include <QWidget>
#include <functional>

namespace kelvra {

class PracticeSectionTitle : public QWidget {
    Q_OBJECT
public:
    PracticeSectionTitle(const QString &title, const QString &subtitle = {}, const QString &actionLabel = {},
                         std::function<void()> onAction = {}, QWidget *parent = nullptr);
};

class PracticeTitle : public QWidget {
    Q_OBJECT
public:
    explicit PracticeTitle(bool large, QWidget *parent = nullptr);
};

class PracticeSearchField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    PracticeSearchField(std::function<void()> onTap, bool aiAllowed, bool keyHint, QWidget *parent = nullptr);
    [[nodiscard]] static QString hintFor(bool aiAllowed);
    [[nodiscard]] QWidget *surface() const { return m_surface; }

private:
    QWidget *m_surface;
};

} // namespace kelvra
