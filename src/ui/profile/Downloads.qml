import QtQuick
import QtQuick.Controls
import Quillbrook

// Its delegates reach the screen's ids from contexts of the view's own, so the components cannot
// be bound (`pragma ComponentBehavior: Bound`); the lines that reach them lie between a qmllint
// disable/enable pair.

// The saved materials: the space they take against the limit (chosen here), what the limit
// removed, and the materials grouped by course, each with "Remove"; a course's heading removes
// all of its files, and "Remove all" (after a confirmation) everything.
ScreenScaffold {
    id: page
    objectName: "Downloads"
    title: qsTr("Downloads")
    loadState: downloads.loadState
    emptyText: qsTr("No saved materials. Use \"Save for offline\" on a study material to read it without a connection.")
    contentStates: [ScreenController.LoadState.Loaded]

    DownloadsController { id: downloads }
    Component.onCompleted: downloads.start()

    Column {
        id: summary
        width: parent.width
        spacing: 4
        padding: 12

        Row {
            width: parent.width - 24
            spacing: 12
            Label {
                objectName: "downloadsTotal"
                anchors.verticalCenter: parent.verticalCenter
                text: downloads.totalText
                font.bold: true
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Storage limit")
            }
            ComboBox {
                id: limit
                objectName: "downloadsLimit"
                model: downloads.limitLabels
                currentIndex: downloads.limitIndex
                onActivated: function(index) { downloads.setLimitIndex(index) }
                Accessible.name: qsTr("Storage limit")
            }
            Button {
                objectName: "removeAllButton"
                text: qsTr("Remove all")
                onClicked: confirmRemoveAll.open()
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
        Rectangle {
            objectName: "removedNotice"
            visible: downloads.removedNotice !== ""
            width: parent.width - 24
            height: visible ? notice.implicitHeight + 16 : 0
            radius: 4
            color: Theme.primaryContainer
            PlainLabel {
                id: notice
                objectName: "removedNoticeText"
                anchors.left: parent.left; anchors.leftMargin: 8
                anchors.right: dismiss.left
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: downloads.removedNotice
                color: Theme.onPrimaryContainer
            }
            ToolButton {
                id: dismiss
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2715"
                onClicked: downloads.dismissRemovedNotice()
                Accessible.name: qsTr("Dismiss")
                Accessible.onPressAction: clicked()
            }
        }
    }

    ListView {
        id: list
        objectName: "downloadsList"
        anchors.fill: parent
        anchors.topMargin: summary.height
        clip: true
        model: downloads.items
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Saved materials")
        section.property: "courseId"
        section.criteria: ViewSection.FullString
        section.delegate: Item {
            id: heading
            required property string section
            objectName: "downloadsCourse"
            // qmllint disable unqualified
            width: list.width
            height: 44
            PlainLabel {
                objectName: "downloadsCourseTitle"
                anchors.left: parent.left; anchors.leftMargin: 16
                anchors.right: removeCourse.left
                anchors.verticalCenter: parent.verticalCenter
                text: downloads.courseHeading(heading.section)
                font.bold: true
                elide: Text.ElideRight
            }
            ToolButton {
                id: removeCourse
                objectName: "removeCourseButton"
                anchors.right: parent.right; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Remove course")
                onClicked: downloads.removeCourse(heading.section)
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
            // qmllint enable unqualified
        }
        delegate: ItemDelegate {
            id: row
            required property string contentId
            required property string title
            required property real bytes
            required property int state
            required property real progress
            required property string message
            objectName: "downloadsRow"
            // qmllint disable unqualified
            width: list.width
            // qmllint enable unqualified
            height: 56
            text: title
            Accessible.role: Accessible.Button
            Accessible.name: title + ", " + sizeText.text
            Accessible.onPressAction: clicked()
            onClicked: downloads.open(row.contentId, row.title) // qmllint disable unqualified
            contentItem: Item {}
            PlainLabel {
                objectName: "downloadsRowTitle"
                anchors.left: parent.left; anchors.leftMargin: 32
                anchors.right: removeRow.left; anchors.rightMargin: 8
                y: 8
                text: row.title
                elide: Text.ElideRight
            }
            Label {
                id: sizeText
                objectName: "downloadsRowSize"
                anchors.left: parent.left; anchors.leftMargin: 32
                y: 30
                visible: row.state !== SavedMaterials.Downloading && row.state !== SavedMaterials.Queued
                font.pixelSize: 12
                color: row.state === SavedMaterials.Failed ? Theme.errorText : Theme.onSurfaceVariant
                // qmllint disable unqualified
                text: row.state === SavedMaterials.Failed ? row.message : downloads.sizeOf(row.bytes)
                // qmllint enable unqualified
            }
            // Made only while the file is on its way: most rows never need one.
            Loader {
                anchors.left: parent.left; anchors.leftMargin: 32
                y: 34
                active: !sizeText.visible
                sourceComponent: ProgressBar {
                    objectName: "downloadsRowProgress"
                    width: 160
                    from: 0; to: 1
                    // qmllint disable unqualified
                    value: row.progress
                    indeterminate: row.progress <= 0
                    // qmllint enable unqualified
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: qsTr("Saving for offline")
                }
            }
            ToolButton {
                id: removeRow
                objectName: "removeRowButton"
                anchors.right: parent.right; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Remove")
                onClicked: downloads.remove(row.contentId) // qmllint disable unqualified
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
    }

    Dialog {
        id: confirmRemoveAll
        objectName: "confirmRemoveAll"
        anchors.centerIn: parent
        modal: true
        title: qsTr("Remove all saved materials?")
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAccepted: downloads.removeAll()
        Label {
            objectName: "confirmRemoveAllText"
            width: Math.min(360, page.width - 80)
            wrapMode: Text.Wrap
            text: qsTr("Every saved file is deleted from this computer. You can save them again when you are online.")
        }
    }
}
