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
    // The choice sheet, once made.
    property ExamRowChoiceSheet choices: null
    objectName: "examRow"
    text: item.title
    badgeColor: Theme.badgeExam
    subtitle: qsTr("Exam")
    busy: item.isLoading
    onClicked: row.choiceSheet().open()

    ExamItem {
        id: item
        content: row.content
        onCloseChoiceSheet: if (row.choices) row.choices.close()
        onLaunchUrlInSheet: function(url) { sheet.launch(url) }
    }
    // macOS: closing the web view sheet closes the choice sheet behind it.
    WebViewSheetLauncher { id: sheet; onClosed: if (row.choices) row.choices.close() }

    // A plain Text in the row's font: a Label costs a styled control per row.
    Text {
        anchors.centerIn: parent
        text: "\u270E"
        color: Theme.onBadgeExam
        font.family: row.font.family
        font.pixelSize: 14
    }

    // The sheet is made with the first tap: a chapter may hold thousands of rows.
    function choiceSheet(): ExamRowChoiceSheet {
        if (!row.choices)
            row.choices = sheetComponent.createObject(row)
        return row.choices
    }
    Component {
        id: sheetComponent
        ExamRowChoiceSheet {
            onChosen: function(action) { item.choose(action) }
        }
    }
}
