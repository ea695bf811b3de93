#pragma once

#include <functional>

class IDebugOutput;
class VornadelContext;

// DoShutdown and DoFreeStuff: the one way the program ends, whichever way it
// was asked to (E&xit, "quit", closing the strip, the end of the session,
// SIGTERM/SIGINT). The first call stops the timers, lets the side windows
// keep their positions, removes the captures, notifications and the tray
// icon (an error there is traced and does not stop the rest), saves
// everything (SaveSettings) and releases the program-wide objects; later
// calls only write their first debug line, so everything is saved once.
//
// A command may still be running when the end is asked for (a Dynamic Input
// prompt or a message box is open inside it). Saving never waits for it, but
// the program-wide objects are released only once the last HoldRelease()
// ends, so the command never finds them gone under its feet.
//
// The window supplies the steps that touch it. User-interface thread only.
class ShutdownSequence {
  public:
    struct Steps {
        std::function<void()> StopTimers;              // unbind activation, stop the three timers
        std::function<void()> SaveSubformPositions;    // Dynamic Input, Setup, Jot
        std::function<void()> RemoveKeyboardHook;      // the Win key captures
        std::function<void()> UnregisterNotifications; // drop target, clipboard, session
        std::function<void()> RemoveTrayIcon;
        std::function<void()> UnregisterHotkeys; // hotkeys 1 and 2
    };

    ShutdownSequence(VornadelContext &context, IDebugOutput &debug, Steps steps);

    // True when this call did the work (false: it had already begun).
    bool DoShutdown();
    bool bShuttingDown() const { return m_shuttingDown; }
    // True once the program-wide objects are released.
    bool released() const { return m_released; }

    // A command starts / ends; see above.
    void HoldRelease() { ++m_holds; }
    void EndHold();

  private:
    void DoFreeStuff();
    void runTeardown();

    VornadelContext &m_context;
    IDebugOutput &m_debug;
    Steps m_steps;
    bool m_shuttingDown = false;
    bool m_released = false;
    bool m_releasePending = false;
    int m_holds = 0;
};
