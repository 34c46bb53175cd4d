import QtQuick
import QtQuick.Controls
import Quillbrook

// A live class: a blue badge with a camera mark, the title, the time window (or "Live Class"),
// and a spinner while the join runs. Taps are ignored meanwhile.
ContentItemRow {
    id: row
    property var content
    objectName: "liveClassRow"
    text: item.title
    badgeColor: Theme.badgeLive
    subtitle: item.detailText
    subtitleName: "liveClassDetail"
    spinnerName: "liveClassSpinner"
    busyText: qsTr("Joining")
    busy: item.isLoading
    onClicked: item.tap()
    actions: ToolButton {
        objectName: "addToCalendarButton"
        visible: item.hasTimeWindow
        text: "\uD83D\uDCC5"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add to calendar")
        Accessible.onPressAction: clicked()
        ToolTip.visible: hovered
        ToolTip.text: Accessible.name
        onClicked: item.addToCalendar()
    }

    LiveClassItem {
        id: item
        content: row.content
    }

    // A camera: body and lens.
    Rectangle { x: 7; y: 11; width: 12; height: 10; radius: 2; color: Theme.onBadgeLive }
    Rectangle { x: 19; y: 13; width: 6; height: 6; rotation: 45; color: Theme.onBadgeLive }
}
