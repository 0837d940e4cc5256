// The page's data: the level as plaxit-map gives it (JSON in the element
// #level-data; map/page_data.h says what it holds). Every text of it is
// shown with textContent, never as HTML. Every fact the page shares with
// the programs (the fields, the colours, the output's name) comes from
// it, never from a copy in the script.
const phases = { script: performance.now() };
const $ = (id) => document.getElementById(id);
const data = JSON.parse($('level-data').textContent);
const rec = data.records;
const count = rec.number.length;
phases.parsed = performance.now();
// The number fields by name, in the order a record stores them; the
// script names a field by its index here.
const FIELDS = data.fields.map((field) => field.name);
// The indices of the fields of `kind` ('position', 'rotation'), in order.
const fieldsOf = (kind) => FIELDS.flatMap((name, f) => (data.fields[f].kind === kind ? [f] : []));
// The kinds, in the order of their first field.
const KINDS = [...new Set(data.fields.map((field) => field.kind))];
// The fields drawn across the plot and up it.
const ACROSS = FIELDS.indexOf(data.across);
const UP = FIELDS.indexOf(data.up);
