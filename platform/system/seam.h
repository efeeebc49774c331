#pragma once
// Every system service (URL opening, and later dialogs, sharing, the clipboard,
// notifications) is reached through a seam: an interface with a desktop back end used by
// default and a recording back end that tests install in its place.
//
// A seam type derives from Seam<Itself> and defines `static Itself &desktop();`.
// `Itself::current()` answers the installed back end, or the desktop one.

namespace kelvra::system {

template <class Interface>
class Seam {
public:
    virtual ~Seam() = default;

    [[nodiscard]] static Interface &current() { return s_installed ? *s_installed : Interface::desktop(); }
    [[nodiscard]] static Interface *installed() { return s_installed; }
    // Not owned; nullptr goes back to the desktop back end.
    static void install(Interface *backend) { s_installed = backend; }

private:
    static inline Interface *s_installed = nullptr;
};

// Installs a back end for one scope (a test case), then puts back the previous one.
template <class Interface>
class ScopedSeam {
public:
    explicit ScopedSeam(Interface &backend) : m_previous(Interface::installed()) { Interface::install(&backend); }
    ~ScopedSeam() { Interface::install(m_previous); }
    ScopedSeam(const ScopedSeam &) = delete;
    ScopedSeam &operator=(const ScopedSeam &) = delete;

private:
    Interface *m_previous;
};

} // namespace kelvra::system
