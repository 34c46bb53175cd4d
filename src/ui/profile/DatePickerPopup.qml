import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// A month calendar from 1950-01-01 to 2050-01-01 that opens on `selected` (today by default);
// tapping a day picks it.
Popup {
    id: picker
    objectName: "datePicker"
    property date selected: new Date()
    property int year: selected.getFullYear()
    property int month: selected.getMonth()
    readonly property date first: new Date(1950, 0, 1)
    readonly property date last: new Date(2050, 0, 1)
    signal picked(int year, int month, int day)
    parent: Overlay.overlay
    modal: true
    focus: true
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: 340
    onAboutToShow: { year = selected.getFullYear(); month = selected.getMonth() }

    function pick(date) {
        if (date < first || date > last)
            return
        picked(date.getFullYear(), date.getMonth() + 1, date.getDate())
        close()
    }

    function step(delta) {
        var m = month + delta, y = year
        if (m < 0) { m = 11; y -= 1 }
        if (m > 11) { m = 0; y += 1 }
        if (y < first.getFullYear() || y > last.getFullYear() || (y === last.getFullYear() && m > 0))
            return
        year = y; month = m
    }

    ColumnLayout {
        anchors.fill: parent
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                text: "\u2039"
                onClicked: picker.step(-1)
                Accessible.name: qsTr("Previous month")
                Accessible.onPressAction: clicked()
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale("en_US").standaloneMonthName(picker.month) + " " + picker.year
                font.bold: true
            }
            ToolButton {
                text: "\u203A"
                onClicked: picker.step(1)
                Accessible.name: qsTr("Next month")
                Accessible.onPressAction: clicked()
            }
        }
        // The calendar controls' locale has no type in the 6.4 lint data.
        // qmllint disable
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: Qt.locale("en_US")
        }
        // qmllint enable
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            month: picker.month
            year: picker.year
            // qmllint disable
            locale: Qt.locale("en_US")
            // qmllint enable
            // Each day is a button a screen reader can press and Tab reaches.
            delegate: AbstractButton {
                id: day
                required property var model
                opacity: model.month === grid.month ? 1 : 0.35
                text: model.day
                font.bold: model.today
                contentItem: Label {
                    text: day.text
                    font: day.font
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                // qmllint disable unqualified
                onClicked: grid.clicked(day.model.date)
                // qmllint enable unqualified
                Keys.onReturnPressed: day.clicked()
                Accessible.role: Accessible.Button
                Accessible.name: model.date.toDateString()
                Accessible.onPressAction: day.clicked()
            }
            onClicked: function(date) { picker.pick(date) }
        }
    }
}
