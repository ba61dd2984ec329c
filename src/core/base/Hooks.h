#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>
#include <type_traits>
#include <utility>

// One thing a room asks of a room above it or beside it. The asking room
// keeps its hooks in a struct of its own; the answering room installs each
// when its units are registered. Every hook made is listed, so one that no
// registration installs is found by a check, not by a step that silently
// does nothing.
class HookBase {
public:
    HookBase(const HookBase &) = delete;
    HookBase &operator=(const HookBase &) = delete;

    // "Struct::member", as the check names it.
    const char *name() const { return m_name; }
    virtual bool installed() const = 0;

    // Every hook there is.
    static QList<const HookBase *> all();
    // The names of those nobody has installed.
    static QStringList notInstalled();
    // Each hook that a second place installed while the first one's answer
    // stood, with both places. Registering the same unit again is no second
    // place; two rooms answering one question are, and the later one would
    // silently win.
    static QStringList installedTwice();

protected:
    explicit HookBase(const char *name);
    virtual ~HookBase();
    // A hook asked before anyone installed it answers nothing (as a unit
    // tested alone expects), and says so in the log.
    void reportMissing() const;
    // Notes where an answer is installed (an empty answer takes it away).
    void noteInstall(bool installing, const std::source_location &where);

private:
    const char *m_name;
    const char *m_installedFile = nullptr;
    unsigned m_installedLine = 0;
};

template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> final : public HookBase {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char *name) : HookBase(name) {}

    // An answer with the place in the source that installs it.
    struct Answer {
        template <typename F, typename = std::enable_if_t<std::is_constructible_v<Function, F &&>>>
        Answer(F &&f, std::source_location where = std::source_location::current())
            : function(std::forward<F>(f)), where(where)
        {
        }
        Function function;
        std::source_location where;
    };

    // Installs the answer; an empty function takes it away again (tests).
    // A second place installing it while an answer stands is reported.
    Hook &operator=(Answer answer)
    {
        noteInstall(bool(answer.function), answer.where);
        m_answer = std::move(answer.function);
        return *this;
    }

    bool installed() const override { return bool(m_answer); }
    explicit operator bool() const { return installed(); }

    // The installed answer; when there is none, nothing (a default R).
    R operator()(Args... args) const
    {
        if (!m_answer) {
            reportMissing();
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return m_answer(std::forward<Args>(args)...);
    }

private:
    Function m_answer;
};
