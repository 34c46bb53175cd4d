import QtQuick
import QtQuick.Controls
import Quillbrook

// The Reminders destination: one card per upcoming live class under "Export to calendar", a
// calendar mark and "No upcoming events" when there is none, a spinner until the list has come,
// and the connection-failed view with "Retry" when it could not be had. Where the app bar shows
// the logo in place of the title, `showHeading` puts the title on the page.
Item {
    id: upcoming
    objectName: "UpcomingContentUI"
    property bool showHeading: false

    UpcomingContentController { id: controller }
    Component.onCompleted: controller.start()

    Row {
        objectName: "remindersHeading"
        visible: upcoming.showHeading
        z: 1
        // On the row of "Export to calendar", at the start of the list.
        x: list.x + 16
        y: (exportButton.height - height) / 2
        spacing: 10
        CourseIcon { kind: CourseIconKind.Calendar; size: 28; color: Theme.onBackground; anchors.verticalCenter: parent.verticalCenter }
        Label {
            text: qsTr("Reminders")
            font.pixelSize: 22
            font.bold: true
            color: Theme.onBackground
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    StateView {
        anchors.fill: parent
        loadState: controller.loadState
        onRetry: controller.retry()

        emptyView: Column {
            objectName: "noUpcomingEvents"
            anchors.centerIn: parent
            spacing: 12
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\uD83D\uDCC5"
                font.pixelSize: 96
                color: Theme.onSurfaceVariant
                Accessible.ignored: true
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("No upcoming events")
                color: Theme.onBackground
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        OutlinedButton {
            id: exportButton
            objectName: "exportToCalendarButton"
            anchors.right: list.right
            anchors.rightMargin: 8
            text: qsTr("Export to calendar")
            enabled: !controller.exporting
            onClicked: controller.exportToCalendar()
        }
        ListView {
            id: list
            objectName: "upcomingList"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: exportButton.bottom
            width: Math.min(parent.width, Breakpoints.maxContentWidth)
            height: Math.min(parent.height - exportButton.height, contentHeight)
            topMargin: 8
            spacing: 8
            model: controller.liveClasses
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Upcoming live classes")
            delegate: Rectangle {
                id: card
                required property var modelData
                width: ListView.view.width - 16
                x: 8
                height: cardRow.height
                radius: 12
                color: Theme.surface
                border.color: Theme.outlineVariant
                border.width: Theme.dark ? 0 : 1
                LiveClassRow {
                    id: cardRow
                    width: parent.width
                    content: card.modelData
                }
            }
        }
    }
}
