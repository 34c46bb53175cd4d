pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillbrook

// The pinned strip: one scrollable tab per course item, at most 1100 wide.
Rectangle {
    id: strip
    objectName: "courseTabStrip"
    required property CourseDetailController controller
    height: 65
    color: Theme.background

    TabBar {
        id: bar
        anchors.centerIn: parent
        width: Math.min(parent.width, Breakpoints.maxContentWidth)
        currentIndex: strip.controller.selectedTabIndex
        Repeater {
            model: strip.controller.tabTitles
            TabButton {
                required property int index
                required property string modelData
                text: modelData
                width: Math.max(96, implicitWidth)
                onClicked: strip.controller.selectTab(index)
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
    }
}
