#include "edit/frame_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "checks/field_checks.h"
#include "common/text_field.h"
#include "edit/frame_editor.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/field_labels.h"
#include "widgets/field_widths.h"
#include "widgets/screen_reader.h"
#include "widgets/translation.h"

namespace orna {
namespace {

QString Text(int id) { return TableText(id); }

// A CONST row shows all of its 64 hex digits, in a font where each takes the same room.
constexpr int kDataCharactersShown = kHexDataLimit;

// Rows keep their room while a field is hidden, so that the dialog does not
// jump as kinds change and a field shown later is as wide as the others.
void KeepRoomWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

// A shorter limit must not cut what is already typed: the limit only stops more typing.
void SetLimit(QLineEdit* edit, int limit) { edit->setMaxLength(std::max<int>(limit, int(edit->text().size()))); }

QLineEdit* NewEdit(QWidget* parent, int id, int limit, bool capitals = false) {
  auto* edit = new QLineEdit(parent);
  TagControl(edit, id);
  edit->setMaxLength(limit);
  edit->setValidator(new SingleByteValidator(capitals, edit));
  return edit;
}

}  // namespace

FrameEditorDialog::FrameEditorDialog(QWidget* parent, ProjectModel& model, const FrameEdit& edit, MessagePort& messages)
    : QDialog(parent), model_(model), messages_(messages), group_(edit.group), mode_(edit.mode), slot_(edit.slot) {
  Build();
  const FrameGroup* group = model_.Group(group_);
  const FrameDef* frame = nullptr;
  if (group && slot_ >= 0 && slot_ < kFrameSlots && group->frames[size_t(slot_)])
    frame = &*group->frames[size_t(slot_)];
  SetForm(LoadFrameForm(mode_, frame));
  // Its own title, so that a window list or a screen reader tells it from the main window.
  setWindowTitle(frame ? tr("Frame - %1").arg(FromRecordText(GetText(frame->name))) : tr("New Frame"));
  checks_ = new FieldChecks(this, [this] { return FrameFormChecks(Form()); });
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void FrameEditorDialog::Build() {
  auto* top = new QVBoxLayout(this);
  top->addLayout(BuildHeader());
  auto* segments = new QGridLayout;
  // One segment a line, in telegram order: the whole data of each is in sight.
  for (int k = 0; k < kSegments; ++k) segments->addWidget(BuildSegmentRow(k), k, 0);
  top->addLayout(segments);

  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("frameTotal"));
  total_->setTextFormat(Qt::PlainText);
  QDialogButtonBox* buttons = MakeOkCancelButtons(this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(total_, 1);
  bottom->addWidget(buttons);
  top->addLayout(bottom);

  // Reading order: the check box comes before the area it reveals.
  QWidget* order[] = {name_, direction_, response_, immediate_, area_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  QWidget* last = area_;
  for (SegmentControls& r : rows_) {
    for (QWidget* w : std::initializer_list<QWidget*>{r.kind, r.size, r.ascii, r.data}) {
      setTabOrder(last, w);
      last = w;
    }
  }
}

QLayout* FrameEditorDialog::BuildHeader() {
  auto* header = new QGridLayout;
  name_ = NewEdit(this, frame_ctl::kName, kFrameTextLimit);
  direction_ = new QComboBox(this);
  TagControl(direction_, frame_ctl::kDirection);
  direction_->addItems({Text(str::kSend), Text(str::kReceive)});
  direction_->setEnabled(false);  // the mode decides the direction
  response_ = NewEdit(this, frame_ctl::kResponse, kFrameTextLimit);
  responseLabel_ = LabelFor(response_, tr("Immediate Res."), this);
  TagControl(responseLabel_, frame_ctl::kResponseLabel);
  area_ = NewEdit(this, frame_ctl::kArea, kFrameTextLimit, true);
  areaLabel_ = LabelFor(area_, Text(str::kSendingArea), this);
  TagControl(areaLabel_, frame_ctl::kAreaLabel);
  immediate_ = new QCheckBox(tr("Immediate Res. Sending"), this);
  TagControl(immediate_, frame_ctl::kImmediate);
  for (QLineEdit* edit : {name_, response_, area_}) ShowCharacters(edit, kFrameTextLimit);
  header->addWidget(LabelFor(name_, tr("Frame Name"), this), 0, 0);
  header->addWidget(name_, 0, 1);
  header->addWidget(LabelFor(direction_, tr("Tx/Rx"), this), 0, 2);
  header->addWidget(direction_, 0, 3);
  header->setColumnStretch(4, 1);
  header->addWidget(responseLabel_, 1, 0);
  header->addWidget(response_, 1, 1);
  header->addWidget(immediate_, 1, 2, 1, 2);
  header->addWidget(areaLabel_, 2, 0);
  header->addWidget(area_, 2, 1);
  connect(immediate_, &QCheckBox::toggled, this, [this] { ApplyVisibility(); });
  return header;
}

QGroupBox* FrameEditorDialog::BuildSegmentRow(int k) {
  SegmentControls& r = rows_[size_t(k)];
  r.box = new QGroupBox(tr("Segment %1").arg(k + 1), this);
  TagControl(r.box, frame_ctl::kSegmentBox + k);
  r.kind = new QComboBox(r.box);
  TagControl(r.kind, frame_ctl::kKind + k);
  r.kind->addItems({tr("NONE"), tr("CONST"), tr("ARRAY"), tr("SKIP")});
  NameField(r.kind, tr("Segment %1 kind").arg(k + 1));
  r.size = NewEdit(r.box, frame_ctl::kSize + k, kSizeLimit);
  ShowCharacters(r.size, kSizeLimit);
  r.size->setFixedWidth(r.size->minimumWidth());  // the room a wider dialog gives goes to the data
  r.sizeLabel = LabelFor(r.size, tr("Size"), r.box);
  NameField(r.size, tr("Segment %1 size").arg(k + 1));
  TagControl(r.sizeLabel, frame_ctl::kSizeLabel + k);
  r.ascii = new QCheckBox(tr("ASCII"), r.box);
  TagControl(r.ascii, frame_ctl::kAscii + k);
  NameField(r.ascii, tr("Segment %1 ASCII").arg(k + 1));
  r.data = NewEdit(r.box, frame_ctl::kData + k, kHexDataLimit);
  r.data->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ShowCharacters(r.data, kDataCharactersShown);
  r.data->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  NameField(r.data, tr("Segment %1 data").arg(k + 1));
  r.count = new QLabel(r.box);
  r.count->setTextFormat(Qt::PlainText);
  r.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  r.count->setMinimumWidth(r.count->fontMetrics().horizontalAdvance(tr("%1 bytes").arg(2048)));
  for (QWidget* w : std::initializer_list<QWidget*>{r.sizeLabel, r.size, r.ascii, r.data}) KeepRoomWhenHidden(w);
  auto* line = new QHBoxLayout(r.box);
  line->addWidget(r.kind);
  line->addWidget(r.sizeLabel);
  line->addWidget(r.size);
  line->addWidget(r.ascii);
  line->addWidget(r.data, 1);
  line->addWidget(r.count);
  connect(r.kind, &QComboBox::currentIndexChanged, this, [this] { ApplyVisibility(); });
  connect(r.ascii, &QCheckBox::toggled, this, [this] { ApplyVisibility(); });
  connect(r.ascii, &QCheckBox::clicked, this, [this, k] { ConvertData(k); });
  connect(r.data, &QLineEdit::textChanged, this, [this] { ShowCounts(); });
  connect(r.size, &QLineEdit::textChanged, this, [this] { ShowCounts(); });
  // A limit raised to keep a long text comes back down as the text gets shorter.
  connect(r.data, &QLineEdit::textEdited, this, [this, k] {
    SegmentControls& row = rows_[size_t(k)];
    SetLimit(row.data, row.ascii->isChecked() ? kAsciiDataLimit : kHexDataLimit);
  });
  return r.box;
}

// Works out every count again from the whole form, since one change can alter the total and the
// limit as well as its own row.
void FrameEditorDialog::ShowCounts() {
  if (!total_) return;              // still being built
  if (checks_) checks_->Refresh();  // a kind or the ASCII box moves what a field allows
  const FrameByteCount count = CountFrameBytes(Form());
  for (int k = 0; k < kSegments; ++k) {
    SegmentControls& r = rows_[size_t(k)];
    const int bytes = count.segments[size_t(k)];
    const int kind = r.kind->currentIndex();
    QString text;
    // NONE also counts as 0 bytes, so it is left out here; otherwise an unused row would read "to
    // the end".
    if (kind != SEGMENT_NONE) {
      if (bytes < 0)
        text = tr("? bytes");
      else if (bytes == 0)
        text = tr("to the end");
      else
        text = bytes == 1 ? tr("1 byte") : tr("%1 bytes").arg(bytes);
    }
    r.count->setText(text);
    r.count->setAccessibleName(tr("Segment %1 bytes").arg(k + 1));
  }
  // The whole text is written anew each time, so the "too long" ending added below cannot pile up
  // and goes away once the frame fits.
  total_->setText(tr("Frame: %1 of %2 bytes%3")
                      .arg(count.total)
                      .arg(count.limit)
                      .arg(count.toEnd ? tr(", then to the end") : QString()));
  // Over the limit: said in the text, not by its colour alone.
  if (count.total > count.limit) total_->setText(total_->text() + tr(" - too long"));
}

// Runs after the box has turned: the box already tells the wanted form, while the text is still in
// the other one.
void FrameEditorDialog::ConvertData(int k) {
  SegmentControls& r = rows_[size_t(k)];
  const bool toAscii = r.ascii->isChecked();
  std::string converted;
  switch (ConvertConstData(ToRecordText(r.data->text()), toAscii, converted)) {
    case Conversion::NOT_PARSED:
      return;  // typed in the other form, most likely: the text stays, OK checks it
    case Conversion::NO_ASCII_FORM:
      // Bytes only hex can show: the box stays at hex, and says why.
      r.ascii->setChecked(false);
      r.ascii->setToolTip(tr("These bytes have no ASCII form (a byte of 80 or above)."));
      QToolTip::showText(r.ascii->mapToGlobal(r.ascii->rect().bottomLeft()), r.ascii->toolTip(), r.ascii);
      return;
    case Conversion::CONVERTED:
      break;
  }
  // Clears the reason that an earlier refused conversion may have left on the box.
  r.ascii->setToolTip(QString());
  // setText cuts at the field's limit, so the wider one is set first. SetLimit then brings it to
  // the new form's limit, or to the text's length if that is greater.
  r.data->setMaxLength(kAsciiDataLimit);
  r.data->setText(FromRecordText(converted));
  r.data->setCursorPosition(0);
  SetLimit(r.data, toAscii ? kAsciiDataLimit : kHexDataLimit);
}

FrameEditorDialog::~FrameEditorDialog() {
  // The checks call Form(), which reads members that are gone once this destructor has run, while
  // the base class deletes the child objects only later. They are stopped while the dialog is
  // still whole.
  if (checks_) checks_->Stop();
}

// Hidden fields are read too: a size typed for an ARRAY stays in the form after the row turns to
// CONST, so code that uses the form has to go by the kind.
FrameForm FrameEditorDialog::Form() const {
  FrameForm form;
  form.name = ToRecordText(name_->text());
  form.responseFrameName = ToRecordText(response_->text());
  form.area = ToRecordText(area_->text());
  form.direction = direction_->currentIndex();
  form.immediateResponse = immediate_->isChecked();
  for (int k = 0; k < kSegments; ++k) {
    const SegmentControls& r = rows_[size_t(k)];
    SegmentRow& row = form.segments[size_t(k)];
    row.kind = r.kind->currentIndex();
    row.size = ToRecordText(r.size->text());
    row.ascii = r.ascii->isChecked();
    row.data = ToRecordText(r.data->text());
  }
  return form;
}

// Setting a kind or a box can run ApplyVisibility on a half-filled form. That does no harm,
// because SetLimit never cuts text and the call at the end works from the complete values.
void FrameEditorDialog::SetForm(const FrameForm& form) {
  name_->setText(FromRecordText(form.name));
  response_->setText(FromRecordText(form.responseFrameName));
  area_->setText(FromRecordText(form.area));
  direction_->setCurrentIndex(form.direction);
  immediate_->setChecked(form.immediateResponse);
  for (int k = 0; k < kSegments; ++k) {
    SegmentControls& r = rows_[size_t(k)];
    const SegmentRow& row = form.segments[size_t(k)];
    r.kind->setCurrentIndex(row.kind);
    r.ascii->setChecked(row.ascii);
    r.data->setMaxLength(kAsciiDataLimit);  // the limit that fits the text is set below
    r.data->setText(FromRecordText(row.data));
    r.size->setText(FromRecordText(row.size));
  }
  // Needed even when nothing was signalled: a blank form may equal what the controls already hold,
  // and then no change would set the visibility.
  ApplyVisibility();
  // A long text shows from its start (setting its limit put the cursor at its end).
  for (SegmentControls& r : rows_) r.data->setCursorPosition(0);
}

// Changes no kind and no check box, so it cannot set itself off again through their signals.
void FrameEditorDialog::ApplyVisibility() {
  FrameFormView v = FrameFormVisibility(Form());
  areaLabel_->setText(Text(v.areaLabelId));
  // The label switches between sending and receiving area, and the field's name has to follow it.
  NameField(area_, areaLabel_->text());
  areaLabel_->setVisible(v.area);
  area_->setVisible(v.area);
  responseLabel_->setVisible(v.response);
  response_->setVisible(v.response);
  immediate_->setVisible(v.immediate);
  for (int k = 0; k < kSegments; ++k) {
    SegmentControls& r = rows_[size_t(k)];
    const SegmentRowView& row = v.rows[size_t(k)];
    r.data->setVisible(row.data);
    r.ascii->setVisible(row.ascii);
    r.size->setVisible(row.size);
    r.sizeLabel->setVisible(row.size);
    SetLimit(r.data, row.dataLimit);
  }
  // A new kind or form changes the byte counts without any text changing, so textChanged would not
  // bring them up to date.
  ShowCounts();
}

void FrameEditorDialog::accept() {
  FrameGroup* group = model_.Group(group_);
  if (!group) return;
  FrameForm form = Form();
  if (int focus = ValidateFrameForm(form, *group, mode_, slot_, messages_, this)) {
    FocusControl(this, focus);
    return;
  }
  if (StoreFrameForm(form, *group, mode_, slot_, messages_, this) != 0) return;
  model_.modified = true;
  QDialog::accept();
}

bool OpenFrameEditor(QWidget* parent, ProjectModel& model, const FrameEdit& edit, MessagePort& messages) {
  if (!model.Group(edit.group) || !IsFrameEditMode(edit.mode)) return false;
  if (edit.slot < 0 || edit.slot >= kMaxFrames) return false;
  FrameEditorDialog dialog(parent, model, edit, messages);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace orna
