#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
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

protected:
    explicit HookBase(const char *name);
    virtual ~HookBase();
    // A hook asked before anyone installed it answers nothing (as a unit
    // tested alone expects), and says so in the log.
    void reportMissing() const;

private:
    const char *m_name;
};

template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> final : public HookBase {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char *name) : HookBase(name) {}

    // Installs the answer; an empty function takes it away again (tests).
    Hook &operator=(Function answer)
    {
        m_answer = std::move(answer);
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
