#pragma once

// Timer_Hover's tag: a ghost strip turned solid under the mouse becomes a
// ghost again 250 to 500 ms after the mouse last moved over it, unless it
// has the focus. Plain logic; the window owns the 250 ms timer.
// User-interface thread only.
class HoverCountdown {
  public:
    static constexpr int kIntervalMs = 250;
    static constexpr int kStartMs = 500;

    struct Tick {
        bool stopTimer = false;
        bool ghostAgain = false; // SetGhost(true)
        bool operator==(const Tick &) const = default;
    };

    // The mouse is over the ghost: the tag starts at 500.
    void Restart() { m_tag = kStartMs; }
    // Timer_HoverTimer.
    Tick OnTimer(bool shuttingDown, bool ghostMode, bool stripIsActive);
    int tag() const { return m_tag; }

  private:
    int m_tag = 0;
};
