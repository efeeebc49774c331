#pragma once
// The base of the question views: it finds its notifier through QuestionsThemeScope::of
// whenever it is re-parented or shown (a view is often built before it is placed), listens
// to it, and calls themeChanged() when the notifier changes or another one is found.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class QuestionsDisplayNotifier;

class QuestionsThemedView : public QWidget {
    Q_OBJECT
public:
    explicit QuestionsThemedView(QWidget *parent = nullptr);

    [[nodiscard]] QuestionsDisplayNotifier &notifier() const;

protected:
    // Rebuild or repaint what depends on the palette and the font scale.
    virtual void themeChanged() { update(); }
    bool event(QEvent *event) override;

private:
    void resolve();

    QPointer<QuestionsDisplayNotifier> m_notifier;
    QMetaObject::Connection m_connection;
};

} // namespace kelvra
