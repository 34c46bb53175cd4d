#pragma once

// Width classes: below 650 mobile, 650 to 1099 tablet, 1100 and more desktop.
struct Responsive
{
    enum Kind { Mobile, Tablet, Desktop };
    static Kind kindFor(double width) { return width >= 1100 ? Desktop : width >= 650 ? Tablet : Mobile; }
    static bool isMobile(double screenWidth) { return screenWidth < 650; }
    static bool isDesktop(double screenWidth) { return screenWidth >= 1100; }
};
