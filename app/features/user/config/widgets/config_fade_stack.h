#pragma once
// The desktop settings' content area: one page at a time, named; a new name cross-fades
// from the page shown to the new one over 200 ms (the new one easing out). The old page goes
// at once: a picture of it fades out under the new one. Pages fill the area.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class ConfigFadeStack : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFade{200};

    explicit ConfigFadeStack(QWidget *parent = nullptr);

    // Takes the page; the same name again replaces nothing and deletes the page given.
    void showPage(const QString &name, QWidget *page);
    [[nodiscard]] QWidget *current() const { return m_current; }
    [[nodiscard]] const QString &currentName() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_current;
    QString m_name;
};

} // namespace kelvra
