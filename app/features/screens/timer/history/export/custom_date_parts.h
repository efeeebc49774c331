#pragma once
// The small painted controls of the custom date dialog: a quick-range chip (purple when
// selected), a boundary card (its value or a muted placeholder, gold while active) and a
// pill button (outlined, or filled with the purple gradient; flat and dark while disabled).
// Each announces its label and runs its action on a tap.

#include <QWidget>
#include <functional>

namespace kelvra {

class DateChip : public QWidget {
    Q_OBJECT
public:
    DateChip(QString label, std::function<void()> onTap, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

class ManualDateCard : public QWidget {
    Q_OBJECT
public:
    ManualDateCard(QString label, QString placeholder, char32_t icon, std::function<void()> onTap, QWidget *parent = nullptr);
    void setValue(const QString &value, bool active);
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] QSize sizeHint() const override { return {240, 68}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    QString m_placeholder;
    char32_t m_icon;
    std::function<void()> m_onTap;
    QString m_value;
    bool m_active = false;
};

class DateDialogButton : public QWidget {
    Q_OBJECT
public:
    enum class Kind { outlined, filled };
    DateDialogButton(QString text, Kind kind, char32_t glyph, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {200, 52}; }
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    Kind m_kind;
    char32_t m_glyph;
    std::function<void()> m_onTap;
};

} // namespace kelvra
