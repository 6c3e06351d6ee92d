#pragma once

// The X server's pointer, moved and clicked through its XTEST extension: the
// events reach whatever window lies under the pointer, as a user's would,
// including windows of a plug-in that runs its own copy of JUCE.
class ScreenPointer
{
public:
    ScreenPointer();
    ~ScreenPointer();

    // False without an X server or without XTEST.
    bool isAvailable() const { return display != nullptr; }

    void moveTo (int screenX, int screenY);
    void pressLeft();
    void releaseLeft();

private:
    void setLeftButton (bool down);

    void* display = nullptr;
    bool leftDown = false;

    ScreenPointer (const ScreenPointer&) = delete;
    ScreenPointer& operator= (const ScreenPointer&) = delete;
};
