pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
                id: tab
                text: modelData
                width: Math.max(96, implicitWidth)
                // The style's text, as plain text: tab titles are the backend's.
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: tab.text
                    font: tab.font
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: !tab.enabled ? tab.Material.hintTextColor
                         : tab.down || tab.checked ? tab.Material.accentColor : tab.Material.foreground
                }
                onClicked: strip.controller.selectTab(index)
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
    }
}
