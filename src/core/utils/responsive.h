#pragma once

// Width classes: below 650 mobile, 650 to 1099 tablet, 1100 and more desktop. QML reads the
// same values through the Breakpoints singleton.
struct Responsive
{
    static constexpr int kTabletWidth = 650;
    static constexpr int kDesktopWidth = 1100;
    static constexpr int kMaxContentWidth = 1100;

    enum Kind { Mobile, Tablet, Desktop };
    static Kind kindFor(double width)
    {
        return width >= kDesktopWidth ? Desktop : width >= kTabletWidth ? Tablet : Mobile;
    }
    static bool isMobile(double screenWidth) { return screenWidth < kTabletWidth; }
    static bool isDesktop(double screenWidth) { return screenWidth >= kDesktopWidth; }
};
