import QtQuick
import QtQuick.Controls
import Quillbrook

// An exam: an amber badge with a text mark, the title, "Exam", and a spinner while the exam
// is being opened. A tap (also while one runs) offers "Attempt" and "View Results" in a sheet
// over the blurred screen; the sheet stays open when the exam cannot be had, so the student
// can choose again.
ContentItemRow {
    id: row
    property var content
    objectName: "examRow"
    text: item.title
    badgeColor: Theme.badgeExam
    subtitle: qsTr("Exam")
    busy: item.isLoading
    onClicked: choices.open()

    ExamItem {
        id: item
        content: row.content
        onCloseChoiceSheet: choices.close()
        onLaunchUrlInSheet: function(url) { sheet.launch(url) }
    }
    // macOS: closing the web view sheet closes the choice sheet behind it.
    WebViewSheetLauncher { id: sheet; onClosed: choices.close() }

    Label {
        anchors.centerIn: parent
        text: "\u270E"
        color: Theme.onBadgeExam
        font.pixelSize: 14
    }

    ExamRowChoiceSheet {
        id: choices
        onChosen: function(action) { item.choose(action) }
    }
}
